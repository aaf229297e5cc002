/*
 * Declares the About box layout so that one definition serves every includer.
 */
#pragma once

#include "platform/dialog/dialog_template.h"

extern const DialogTemplate kAboutTemplate; // template 100
