#pragma once

#include "platform/dialog/dialog_template.h"

extern const DialogTemplate kHelpTemplate; // template 140
