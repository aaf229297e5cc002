// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/dialog/dialog_template.h"

// Template 102: the main training window with its 118 controls.

extern const DialogTemplate kMainWindowTemplate;
