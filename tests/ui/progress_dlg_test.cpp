// SPDX-License-Identifier: GPL-3.0-or-later
// The progress window on a fixture log in a temporary data folder: its table, its choices, the
// heat map's hover text, and export and import through its buttons.
#include "tests/progress/progress_fixture.h"

#include "core/progress/trial_csv.h"

#include "ui/confusion_map.h"
#include "ui/progress_dlg.h"
#include "window/progress_location.h"

#include <QBarSeries>
#include <QBarSet>
#include <QChartView>
#include <QComboBox>
#include <QHelpEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <fstream>
#include <iterator>

namespace {

// Drives a progress window over a real trial log in a temporary data folder and checks its figures
// against the fixture rows. The fixture fills the log first and then opens the window on it; the
// tests change the combo boxes, click buttons and read the table and status line back. The file
// chooser is replaced by m_file, so a test sets that before it clicks Export or Import. Imports
// run asynchronously, so the tests wait for the Import button or the progress bar before they
// trust the results.
const std::array<QString, kToneGroupCount> kNames{"C",     "C#/Db", "D",     "D#/Eb", "E",     "F",
                                                  "F#/Gb", "G",     "G#/Ab", "A",     "A#/Bb", "B"};

// Matches the whole visible text, so "Import..." needs its dots. Gives null when no button has
// that text.
QPushButton* Button(QWidget& window, const QString& text) {
    for (auto* button : window.findChildren<QPushButton*>()) {
        if (button->text() == text) {
            return button;
        }
    }
    return nullptr;
}

class ProgressWindowTest : public ProgressTest {
protected:
    void SetUp() override {
        // Must come before ProgressLogPath is called. The assertion on the path then stops the
        // test before anything is written outside the temporary folder.
        setenv("XDG_DATA_HOME", PathOf("data").c_str(), 1);
        const std::string path = ProgressLogPath();
        ASSERT_EQ(path, PathOf("data") + "/Corvane/Audelo/progress.sqlite");
        auto log = progress::TrialLog::Open(path);
        ASSERT_TRUE(log) << log.error().cause;
        m_log = std::move(log.value());
        ASSERT_TRUE(m_log->Import(FixtureTrials()));

        CProgressDlg::Options options;
        options.session = 2;
        options.toneNames = kNames;
        // A fixed clock, so that "Today" covers the same fixture rows on whatever day the test
        // runs.
        options.now = [] { return kNowMs; };
        // Reads m_file at each call, so a test can change the file between two clicks.
        options.chooseFile = [this](QWidget*, CProgressDlg::FileChoice) { return m_file; };
        m_window = std::make_unique<CProgressDlg>(*m_log, options);
        m_window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
        m_table = m_window->findChild<QTableWidget*>();
        // The combo boxes are told apart by their order in the window: period first, set second.
        // value() gives null for a missing one, which the assertion below catches.
        m_period = m_window->findChildren<QComboBox*>().value(0);
        m_set = m_window->findChildren<QComboBox*>().value(1);
        ASSERT_TRUE(m_table && m_period && m_set);
    }

    QString Cell(int row, int column) const { return m_table->item(row, column)->text(); }
    QString Status() const {
        return m_window->findChild<QLabel*>(QStringLiteral("status"))->text();
    }
    // Clicks Import and waits for the import, which runs beside the window, to end.
    void Import() {
        QPushButton* import = Button(*m_window, "Import...");
        QTest::mouseClick(import, Qt::LeftButton);
        // Import is disabled while an import runs, so its being enabled again marks the end. The
        // wait gives up after 120,000 ms, two minutes.
        EXPECT_TRUE(QTest::qWaitFor([import] { return import->isEnabled(); }, 120000));
    }

    // Declared before m_window, so the window is destroyed first and the log outlives it.
    std::unique_ptr<progress::TrialLog> m_log;
    std::unique_ptr<CProgressDlg> m_window;
    QTableWidget* m_table = nullptr;
    QComboBox* m_period = nullptr;
    QComboBox* m_set = nullptr;
    QString m_file;
};

TEST_F(ProgressWindowTest, ShowsEveryToneGroupOfTheChosenPeriodAndSet) {
    EXPECT_EQ(m_period->currentText(), "All time");
    EXPECT_EQ(Cell(0, 0), "C");
    EXPECT_EQ(Cell(0, 1), "4");
    // The percentage counts first answers only: C has 4 answers but 3 first ones, and 2 right of 3
    // is 67 %.
    EXPECT_EQ(Cell(0, 2), "67 %");
    EXPECT_EQ(Cell(0, 3), "1.00 s");
    // Two exact first answers and one a whole group (100 cents) sharp average 100 / 3 = 33.3
    // cents.
    EXPECT_EQ(Cell(0, 4), "33.3 cents sharp");
    EXPECT_EQ(Cell(11, 4), "33.3 cents flat");
    EXPECT_EQ(Cell(1, 1), "0");
    // A group with no answers shows a dash, since there is nothing to divide by.
    EXPECT_EQ(Cell(1, 2), QStringLiteral("\u2013"));

    // The histogram's bars run from -5 to +5, widened to +6 by the answer a group too high.
    auto* series = qobject_cast<QBarSeries*>(
        m_window->findChildren<QChartView*>().value(0)->chart()->series().value(0));
    ASSERT_TRUE(series);
    const QBarSet* bars = series->barSets().value(0);
    // A bar's index is its error plus 5: index 0 is -5, index 5 is no error and index 11 is +6,
    // which makes twelve.
    ASSERT_EQ(bars->count(), 12);
    EXPECT_EQ(bars->at(5), 2);  // no error
    EXPECT_EQ(bars->at(3), 1);  // two sub-steps flat
    EXPECT_EQ(bars->at(7), 1);  // two sub-steps sharp
    EXPECT_EQ(bars->at(11), 1); // a whole group sharp

    m_period->setCurrentIndex(m_period->findText("This session"));
    EXPECT_EQ(Cell(0, 1), "3");
    EXPECT_EQ(Cell(2, 1), "0");
    m_period->setCurrentIndex(m_period->findText("Today"));
    EXPECT_EQ(Cell(11, 1), "0");
    ASSERT_EQ(m_set->count(), 3); // all sets, then each set that has rows
    // "Today" stays chosen, so the period and the set narrow the figures together.
    m_set->setCurrentIndex(m_set->findText("piano"));
    EXPECT_EQ(Cell(0, 1), "2");
    EXPECT_EQ(Cell(0, 2), "0 %");
}

// A late miss counts as a wrong answer and in the "Too late" column, with no error of its own.
TEST_F(ProgressWindowTest, LateMissesShowAsWrongAndInTheirColumn) {
    ASSERT_TRUE(m_log->Import(LateMissTrials()));
    // The rows went straight into the log, not through the window, so the window has to be told to
    // read it again.
    ASSERT_TRUE(m_window->Refresh());
    EXPECT_EQ(m_table->horizontalHeaderItem(5)->text(), "Too late");
    EXPECT_EQ(Cell(0, 1), "6");
    EXPECT_EQ(Cell(0, 2), "50 %");
    EXPECT_EQ(Cell(0, 5), "1");
    EXPECT_EQ(Cell(4, 2), "0 %"); // Mi: only a late miss
    // A late miss lowers the accuracy but has no answered tone to measure, so the mean error stays
    // a dash.
    EXPECT_EQ(Cell(4, 4), QStringLiteral("\u2013"));
    EXPECT_EQ(Cell(2, 5), "0");
}

TEST_F(ProgressWindowTest, HoveringACellOfTheHeatMapShowsItsCount) {
    auto* map = m_window->findChild<CConfusionMap*>();
    ASSERT_TRUE(map);
    // Row 0 is the tone asked and column 1 the tone answered, the order in which the hover text
    // names them.
    const QPoint cell = map->CellRect(0, 1).center();
    QHelpEvent hover(QEvent::ToolTip, cell, map->mapToGlobal(cell));
    QApplication::sendEvent(map, &hover);
    EXPECT_EQ(QToolTip::text(), "C answered as C#/Db: 1 of 3 first answers");
    EXPECT_TRUE(map->ToolTipAt(QPoint(0, 0)).isEmpty());
}

TEST_F(ProgressWindowTest, ExportsTheShownPeriodAndImportsAFile) {
    m_period->setCurrentIndex(m_period->findText("Today"));
    m_file = QString::fromStdString(PathOf("today.csv"));
    QTest::mouseClick(Button(*m_window, "Export..."), Qt::LeftButton);
    // Read straight after the click with no wait: unlike an import, the export is done when the
    // click returns.
    std::ifstream exported(PathOf("today.csv"), std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(exported), {}};
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 4); // the header and three rows

    // A malformed file changes nothing and says where it breaks.
    std::ofstream(PathOf("bad.csv"), std::ios::binary) << "time,session\r\n";
    m_file = QString::fromStdString(PathOf("bad.csv"));
    Import();
    EXPECT_TRUE(Status().contains("Nothing imported. " + QString::fromStdString(PathOf("bad.csv")) +
                                  ": line 1: the header is not"))
        << Status().toStdString();

    std::ofstream(PathOf("new.csv"), std::ios::binary)
        << "time,session,set,mode,target,answer,attempt,correct,reaction_ms\r\n"
           "2026-12-16T11:00:00.000Z,9,strings,quiz,re1,re1,1,1,600\r\n";
    m_file = QString::fromStdString(PathOf("new.csv"));
    Import();
    EXPECT_TRUE(Status().contains("1 answers added")) << Status().toStdString();
    // "Today" is still chosen and the new row falls within it, so re1 raises the count in row 2,
    // D.
    EXPECT_EQ(Cell(2, 1), "1");
    // The import also refreshes the list of sets; findText gives -1 for a missing entry.
    EXPECT_GE(m_set->findText("strings"), 0);
}

// An import runs beside the window: while it waits for the write lock another trainer holds,
// the window takes a new choice and shows it; Cancel stops the import, whose pieces added
// before it stay whole, as the window says, and importing again adds the rest.
TEST_F(ProgressWindowTest, ImportRunsBesideTheWindowAndCancelKeepsWholePieces) {
    constexpr std::int64_t kRows = 3 * progress::kImportPieceRows;
    {
        // The inner block closes the stream, so the whole file is on disk before the import opens
        // it.
        std::ofstream file(PathOf("big.csv"), std::ios::binary);
        file << progress::kCsvHeader << "\r\n";
        for (std::int64_t row = 0; row < kRows; ++row) {
            // Each row is one second after the last, so no two are the same and none is dropped as
            // already there.
            file << progress::CsvRecord(
                Row(kNowMs + row * 1000, 9, "strings", "quiz", "re1", "re1", 1, true, 600, false));
        }
    }
    const std::int64_t before = m_log->Count({}).value();
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(ProgressLogPath().c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes the write lock at once. The import cannot add its first piece until
    // the rollback, which keeps it running through the checks below, while reads still work.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

    m_file = QString::fromStdString(PathOf("big.csv"));
    QTest::mouseClick(Button(*m_window, "Import..."), Qt::LeftButton);
    auto* bar = m_window->findChild<QProgressBar*>();
    QPushButton* cancel = Button(*m_window, "Cancel import");
    ASSERT_TRUE(bar && cancel);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_TRUE(cancel->isVisible());
    EXPECT_FALSE(Button(*m_window, "Import...")->isEnabled());

    m_period->setFocus();
    // Home picks the first entry. The new choice shows at once only if the waiting import does not
    // block the window's thread.
    QTest::keyClick(m_period, Qt::Key_Home);
    EXPECT_EQ(m_period->currentText(), "This session");
    EXPECT_EQ(m_window->CurrentFilter().period, progress::Period::Session);
    EXPECT_TRUE(Status().startsWith("Answers in this period")) << Status().toStdString();

    QTest::mouseClick(cancel, Qt::LeftButton);
    EXPECT_FALSE(cancel->isEnabled());
    // The lock is let go only after Cancel, so the import cannot finish before it is told to stop.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !bar->isVisible(); }, 120000));
    const std::int64_t kept = m_log->Count({}).value() - before;
    // How many pieces got in depends on timing, so the test accepts any whole number of them short
    // of all three.
    EXPECT_EQ(kept % progress::kImportPieceRows, 0);
    EXPECT_LT(kept, kRows);
    EXPECT_TRUE(Status().startsWith(QStringLiteral("Import cancelled: the %1 answers added from %2 "
                                                   "before it stay in the log")
                                        .arg(kept)
                                        .arg(m_file)))
        << Status().toStdString();
    EXPECT_TRUE(Button(*m_window, "Import...")->isEnabled());

    QTest::mouseClick(Button(*m_window, "Import..."), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !bar->isVisible(); }, 120000));
    // The second run offers all the rows again and skips those already in the log. With one piece
    // kept, it adds two pieces and reports one as already there.
    EXPECT_EQ(Status(), QStringLiteral("%1 answers added from %2, %3 already there.")
                            .arg(kRows - kept)
                            .arg(m_file)
                            .arg(kept));
    EXPECT_EQ(m_log->Count({}).value(), before + kRows);
}

// Closing the window while an import runs cancels it and waits for the piece it is adding.
TEST_F(ProgressWindowTest, ClosingTheWindowCancelsAnImport) {
    {
        std::ofstream file(PathOf("big.csv"), std::ios::binary);
        file << progress::kCsvHeader << "\r\n";
        for (std::int64_t row = 0; row < 2 * progress::kImportPieceRows; ++row) {
            file << progress::CsvRecord(
                Row(kNowMs + row * 1000, 9, "strings", "quiz", "re1", "re1", 1, true, 600, false));
        }
    }
    m_file = QString::fromStdString(PathOf("big.csv"));
    QTest::mouseClick(Button(*m_window, "Import..."), Qt::LeftButton);
    QTest::keyClick(m_window.get(), Qt::Key_Escape);
    EXPECT_FALSE(m_window->isVisible());
    // Destroying the window ends the import, so the count below can no longer change.
    m_window.reset();
    // The log held just the fixture's rows before, so whatever is beyond them was imported. None,
    // one or both pieces may have got in.
    const std::int64_t imported = m_log->Count({}).value() - std::int64_t(FixtureTrials().size());
    EXPECT_EQ(imported % progress::kImportPieceRows, 0);
}

} // namespace
