// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/test_report_content.h"

#include <QImage>
#include <QString>

// Writes a preset's result as a PDF file of A4 pages through Qt's own PDF writer: the date, the
// preset and what it follows, the sets, the figures, the split-half reliability, the reference
// figures with their note, and `chart` when it is not null. Texts in the language installed.
// False with `problem` naming the cause when the file cannot be written.
bool WriteTestReportPdf(const QString& path, const TestReportContent& content, const QImage& chart,
                        QString& problem);
