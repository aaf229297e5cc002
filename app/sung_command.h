// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// audelo --sung FILE: what Sing would take from a WAV recording, with no display: the tone and
// sub-step named nearest, its octave, cents from it, the onset and the stable stretch; or the
// word for what was heard instead. Returns 0, or 1 with the file and cause on standard error
// when the file cannot be read.
int PrintSung(const QString& wavFile);
