// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/test_presets/test_preset.h"
#include "core/test_presets/test_report.h"

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <vector>

// What the result of a preset's run shows, on screen and in its PDF report alike: the preset,
// when the test was taken, the sets it played and its figures beside the literature's.
struct TestReportContent {
    pitchtest::TestPreset preset;
    QString title; // the preset's title in the window's language
    QDateTime taken;
    QStringList sets;
    pitchtest::TestReport report;
    QLocale locale;
    bool kept = true; // whether the answers went to the progress log
};

// One row of the figures: what it covers and its numbers, as shown and printed.
struct TestReportRow {
    QString label;
    QStringList cells; // trials, exact, accuracy, score, semitones, cents, reaction
};

// The columns' headings, in the language installed.
QStringList TestReportHeadings();
// The whole test first, then each part, timbre, octave and level the preset varies.
std::vector<TestReportRow> TestReportRows(const TestReportContent& content);
// The figures of one row as written: locale's numbers, a dash for a figure there is none of.
QStringList TestFigureCells(const pitchtest::TestFigures& figures, double scale,
                            const QLocale& locale);
// "0.82", or a dash when the halves could not be compared.
QString SplitHalfText(const TestReportContent& content);
// Each reference figure: its label and its accuracy as a percentage.
std::vector<TestReportRow> ReferenceRows(const TestReportContent& content);
// Why the references are there, and what they are not.
QString ReferenceNote();
