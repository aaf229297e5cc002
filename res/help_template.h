// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/dialog/dialog_template.h"

extern const DialogTemplate kHelpTemplate; // template 140
