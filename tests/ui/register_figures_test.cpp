// SPDX-License-Identifier: GPL-3.0-or-later
// The progress window's octaves and timbres on a log of rows played in several octaves and by
// sets of several families: the table of accuracy by each, the filters that narrow every
// figure to one, and "Test yourself" on the held-out octave and set beside the rest.
#include "tests/progress/progress_fixture.h"

#include "res/interface_translation.h"
#include "ui/confusion_map.h"
#include "ui/progress_dlg.h"

#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QLineSeries>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

struct Played {
    int daysAgo;
    const char* set;
    const char* timbre;
    int octave;
    const char* mode;
    const char* target;
    const char* answer;
};

// Quiz answers in octaves 3 and 4 on piano (keyboard) and a user's set with no family; two
// days of "Test yourself" that also play the held-out octave 5 and set "voice".
const std::vector<Played> kPlayed{
    {3, "piano", "keyboard", 4, "quiz", "do1", "do1"},
    {3, "piano", "keyboard", 4, "quiz", "re1", "re2"},
    {3, "piano", "keyboard", 3, "quiz", "re1", "re1"},
    {3, "mine", "", 3, "quiz", "mi1", "fa1"},
    {2, "piano", "keyboard", 4, "test", "do1", "do1"},
    {2, "piano", "keyboard", 5, "test", "re1", "re2"},
    {2, "voice", "voice", 4, "test", "mi1", "mi1"},
    {2, "voice", "voice", 5, "test", "fa1", "sol1"},
    {1, "piano", "keyboard", 4, "test", "do1", "do1"},
    {1, "piano", "keyboard", 5, "test", "re1", "re1"},
    {1, "voice", "voice", 4, "test", "mi1", "mi2"},
};

class RegisterFiguresTest : public ProgressTest {
protected:
    void SetUp() override {
        m_log = OpenLog();
        std::vector<progress::Trial> rows;
        std::int64_t session = 1;
        for (const Played& played : kPlayed) {
            progress::Trial row = Row(
                kNowMs - played.daysAgo * kDayMs + static_cast<std::int64_t>(rows.size()) * 1000,
                session + (played.daysAgo == 3 ? 0 : 1), played.set, played.mode, played.target,
                played.answer, 1, std::string_view(played.target) == played.answer, 900, false);
            row.octave = played.octave;
            row.timbre = played.timbre;
            rows.push_back(row);
        }
        ASSERT_TRUE(m_log->Import(rows));

        m_window = std::make_unique<CProgressDlg>(*m_log, Options());
        m_window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
        m_registers = m_window->findChild<QTableWidget*>(QStringLiteral("registers"));
        const QList<QComboBox*> choices = m_window->findChildren<QComboBox*>();
        ASSERT_EQ(choices.size(), 4);
        m_octave = choices[2];
        m_timbre = choices[3];
        ASSERT_NE(m_registers, nullptr);
    }

    static CProgressDlg::Options Options() {
        CProgressDlg::Options options;
        options.now = [] { return kNowMs; };
        options.heldOut = {5, "voice"};
        return options;
    }

    QStringList Rows() const {
        QStringList rows;
        for (int row = 0; row < m_registers->rowCount(); ++row) {
            QStringList cells;
            for (int column = 0; column < m_registers->columnCount(); ++column) {
                const QTableWidgetItem* item = m_registers->item(row, column);
                if (item != nullptr) {
                    cells << item->text();
                }
            }
            rows << cells.join(u'|');
        }
        return rows;
    }
    std::int64_t FirstAnswers() const {
        std::int64_t answers = 0;
        for (const auto& group : m_window->ShownStatistics().groups) {
            answers += group.firstAnswers;
        }
        return answers;
    }

    std::unique_ptr<progress::TrialLog> m_log;
    std::unique_ptr<CProgressDlg> m_window;
    QTableWidget* m_registers = nullptr;
    QComboBox* m_octave = nullptr;
    QComboBox* m_timbre = nullptr;
};

TEST_F(RegisterFiguresTest, AccuracyByOctaveAndTimbreUnderTheChoices) {
    EXPECT_EQ(Rows(),
              (QStringList{"By octave", "Octave 3|2|50 %", "Octave 4|6|67 %", "Octave 5|3|33 %",
                           "By timbre", "(none named)|1|0 %", "keyboard|7|71 %", "voice|3|33 %"}));
    EXPECT_EQ(m_timbre->count(), 4); // all, then each family with rows

    // One octave: the tone table, the heat map and the histogram count its answers only.
    m_octave->setCurrentIndex(m_octave->findText(QStringLiteral("Octave 5")));
    EXPECT_EQ(FirstAnswers(), 3);
    EXPECT_EQ(Rows(), (QStringList{"By octave", "Octave 5|3|33 %", "By timbre", "keyboard|2|50 %",
                                   "voice|1|0 %"}));
    const auto& confusion = m_window->ShownStatistics().confusion;
    EXPECT_EQ(confusion[2][2], 2); // Re as Re, once right and once a sub-step sharp
    EXPECT_EQ(confusion[5][7], 1); // Fa as Sol
    EXPECT_EQ(confusion[0][0], 0); // Do was played in octave 4 only
    const auto& histogram = m_window->ShownStatistics().errorHistogram;
    EXPECT_EQ(histogram.at(1), 1);  // re1 as re2
    EXPECT_EQ(histogram.at(12), 1); // fa1 as sol1

    // And one timbre on top of it.
    m_timbre->setCurrentIndex(m_timbre->findText(QStringLiteral("voice")));
    EXPECT_EQ(FirstAnswers(), 1);
    m_octave->setCurrentIndex(0);
    EXPECT_EQ(FirstAnswers(), 3);
    m_timbre->setCurrentIndex(m_timbre->findText(QStringLiteral("(none named)")));
    EXPECT_EQ(FirstAnswers(), 1);
}

// Each day of "Test yourself": the held-out octave 5 and set "voice" beside the rest; quiz
// answers play no part.
TEST_F(RegisterFiguresTest, TheTransferFigureSetsTheHeldOutBesideTheTrained) {
    const std::vector<progress::TransferDay>& days = m_window->ShownRegisters().transfer;
    ASSERT_EQ(days.size(), 2u);
    using progress::Tally;
    EXPECT_EQ(days[0].trainedOctaves, (Tally{2, 2}));
    EXPECT_EQ(days[0].heldOutOctave, (Tally{2, 0}));
    EXPECT_EQ(days[0].trainedSets, (Tally{2, 1}));
    EXPECT_EQ(days[0].heldOutSet, (Tally{2, 1}));
    EXPECT_EQ(days[1].trainedOctaves, (Tally{2, 1}));
    EXPECT_EQ(days[1].heldOutOctave, (Tally{1, 1}));
    EXPECT_EQ(days[1].heldOutSet, (Tally{1, 0}));

    QChart* transfer = m_window->findChildren<QChartView*>().value(3)->chart();
    QStringList names;
    for (const QAbstractSeries* series : transfer->series()) {
        names << series->name();
    }
    EXPECT_EQ(names, (QStringList{"Trained octaves", "Held-out octave 5", "Trained sets",
                                  "Held-out voice"}));
    const auto* heldOctave = qobject_cast<const QLineSeries*>(transfer->series().value(1));
    ASSERT_NE(heldOctave, nullptr);
    ASSERT_EQ(heldOctave->count(), 2);
    EXPECT_DOUBLE_EQ(heldOctave->at(0).y(), 0.0);
    EXPECT_DOUBLE_EQ(heldOctave->at(1).y(), 100.0);
}

// What a chart view shows of each text: the texts drawn in full (a text too long for its room is
// cut short with an ellipsis) and lying wholly within the view.
QStringList WholeTextsInView(const QChartView& view) {
    QStringList texts;
    for (const QGraphicsItem* item : view.scene()->items()) {
        const auto* text = dynamic_cast<const QGraphicsTextItem*>(item);
        if (text == nullptr || !text->isVisible()) {
            continue;
        }
        const QRect inView = view.mapFromScene(text->sceneBoundingRect()).boundingRect();
        if (view.viewport()->rect().contains(inView)) {
            texts << text->toPlainText();
        }
    }
    return texts;
}

// The transfer figure's whole title and a legend entry for each of its four lines (held-out
// octave and set, each beside the trained), none cut short or outside the view, in each
// language.
TEST_F(RegisterFiguresTest, TheTransferFigureShowsItsWholeTitleAndEveryLegendEntry) {
    QString englishTitle;
    for (const QString& language : {QStringLiteral("en"), QStringLiteral("pt")}) {
        SCOPED_TRACE(language.toStdString());
        UseInterfaceTranslation(language);
        CProgressDlg window(*m_log, Options());
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        const QChartView* view = window.findChildren<QChartView*>().value(3);
        ASSERT_NE(view, nullptr);
        const QChart* chart = view->chart();
        if (englishTitle.isEmpty()) {
            englishTitle = chart->title();
        } else {
            EXPECT_NE(chart->title(), englishTitle) << "not translated";
        }
        EXPECT_TRUE(chart->legend()->isVisible());
        QStringList expected{chart->title()};
        for (const QAbstractSeries* series : chart->series()) {
            expected << series->name();
        }
        ASSERT_EQ(expected.size(), 5);
        const QStringList shown = WholeTextsInView(*view);
        for (const QString& text : expected) {
            EXPECT_TRUE(shown.contains(text))
                << text.toStdString() << " among " << shown.join(u'|').toStdString();
        }
    }
    UseInterfaceTranslation(u"en");
}

} // namespace
