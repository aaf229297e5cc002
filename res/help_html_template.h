/*
 * Declares the help window layout so that one definition serves every includer.
 */
#pragma once

#include "dialog_template.h"

extern const DialogTemplate kHelpHtmlTemplate; // template 141
