// SPDX-License-Identifier: GPL-3.0-or-later
// A preset of "Test yourself" through the real window: the whole plan answered by keys, each
// trial heard from its own set and octave, its rows in a real progress log, the figures shown
// equal to those recomputed from the rows, and the PDF report written and readable.
#include "tests/training/sound_fixture.h"

#include "core/progress/trial_log.h"
#include "core/test_presets/test_preset.h"
#include "core/test_presets/test_report.h"
#include "ui/progress_dlg.h"
#include "ui/test_report_dlg.h"
#include "wave/wave_writer.h"
#include "window/catalogue.h"
#include "window/control_ids.h"
#include "window/test_presets_menu.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <climits>
#include <fstream>
#include <thread>

namespace {

// The sets' files: a tone of the sine set is filled with its index + 1, of the piano set with
// its index + kPianoValue, so that a buffer tells the set and the tone apart; a file is as many
// buffers long as its octave's number, so that a play tells the octave too, and ends in a buffer
// of kEndValue. Nothing plays after a tone until it is answered, so only a mark of the file's
// own tells that the whole tone has reached the output.
constexpr int kPianoValue = 131;
constexpr int kEndValue = 110;

struct Heard {
    std::string set;
    int tone = -1;
    int octave = 0;
};

class PresetTest : public SoundTest {
protected:
    void SetUp() override {
        SoundTest::SetUp();
        ASSERT_TRUE(setsDir.isValid());
        std::vector<std::string> problems;
        for (const pitchtest::TestPreset& preset :
             pitchtest::LoadPresets(ShippedTestPresetsFolder(), problems)) {
            if (preset.id == "naming-40") {
                naming40 = preset;
            }
        }
        ASSERT_TRUE(problems.empty()) << problems.front();
        ASSERT_FALSE(naming40.parts.empty()) << "no preset naming-40";
        // After an answer the window waits until the noise has begun at the output, so that
        // the next trial's play cannot drop it unheard.
        noiseWait = [this](std::chrono::milliseconds) {
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (!OtherSince(heardUpTo) && std::chrono::steady_clock::now() < deadline) {
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
            return std::chrono::milliseconds(0);
        };
        drawnValue = 11;
    }
    void TearDown() override {
        SoundTest::TearDown();
        CTestReportDlg::SetFileChooser({});
    }

    QString SetPath(const std::string& name) const {
        return setsDir.filePath(QString::fromStdString(name));
    }
    // A set holding every file the trainer plays, its family named, and `octaves` besides.
    void WriteSet(const std::string& name, int valueOffset, const char* family,
                  const std::vector<int>& octaves) {
        const QDir set(SetPath(name));
        ASSERT_TRUE(set.mkpath(QStringLiteral(".")));
        for (const std::string& interval : kIntervalFiles) {
            WriteFile(set.filePath(QString::fromStdString(interval)),
                      std::vector<std::uint8_t>(kOneBuffer,
                                                static_cast<std::uint8_t>(ValueOf(interval))));
        }
        for (int tone = 0; tone < kToneCount; ++tone) {
            WriteTone(set.filePath(QString::fromStdString(CatalogueFileName(tone))),
                      tone + valueOffset, 4);
        }
        for (const int octave : octaves) {
            if (octave == 4) {
                continue;
            }
            const QString folder = QStringLiteral("octave%1").arg(octave);
            ASSERT_TRUE(set.mkpath(folder));
            for (int tone = 0; tone < kToneCount; ++tone) {
                WriteTone(
                    set.filePath(folder + u'/' + QString::fromStdString(CatalogueFileName(tone))),
                    tone + valueOffset, octave);
            }
        }
        std::ofstream(set.filePath(QStringLiteral("family.txt")).toStdString()) << family << '\n';
    }
    static void WriteFile(const QString& path, const std::vector<std::uint8_t>& samples) {
        CWaveWriter writer(path.toStdString(), 8000, 8, 1);
        writer.Write(samples.data(), static_cast<std::uint32_t>(samples.size()));
        writer.Close();
    }
    static void WriteTone(const QString& path, int value, int octave) {
        std::vector<std::uint8_t> samples(kOneBuffer * static_cast<std::size_t>(octave),
                                          static_cast<std::uint8_t>(value));
        samples.insert(samples.end(), kOneBuffer, static_cast<std::uint8_t>(kEndValue));
        WriteFile(path, samples);
    }
    void WriteSets(bool withPiano) {
        WriteSet("sine", 1, "electronic", {3, 5});
        if (withPiano) {
            WriteSet("piano", kPianoValue, "keyboard", {2, 3});
        }
        WriteWaveFolderSetting(SetPath("sine"));
    }

    static bool FilledWith(const std::vector<std::uint8_t>& buffer, int value) {
        return !buffer.empty() && buffer[0] == value &&
               std::all_of(buffer.begin(), buffer.end(),
                           [&](std::uint8_t byte) { return byte == buffer[0]; });
    }
    // Each buffer written as a set's tone, or none (a file's end mark, noise or silence).
    static std::vector<std::optional<std::pair<std::string, int>>>
    Buffers(const std::vector<std::vector<std::uint8_t>>& written) {
        std::vector<std::optional<std::pair<std::string, int>>> buffers;
        for (const std::vector<std::uint8_t>& buffer : written) {
            const int value = buffer.empty() ? 0 : buffer[0];
            const bool even = FilledWith(buffer, value);
            if (even && value >= 1 && value <= kToneCount) {
                buffers.emplace_back(std::pair<std::string, int>("sine", value - 1));
            } else if (even && value >= kPianoValue && value < kPianoValue + kToneCount) {
                buffers.emplace_back(std::pair<std::string, int>("piano", value - kPianoValue));
            } else {
                buffers.emplace_back(std::nullopt);
            }
        }
        return buffers;
    }
    bool OtherSince(std::size_t from) const {
        const auto buffers = Buffers(output->Written());
        return std::any_of(buffers.begin() +
                               static_cast<std::ptrdiff_t>(std::min(from, buffers.size())),
                           buffers.end(), [](const auto& buffer) { return !buffer; });
    }
    // Waits for the next tone to have reached the output whole (its file's end mark after it)
    // and returns it, its octave told by its length; a tone cut off or followed by anything else
    // is returned as none.
    Heard NextPlay() {
        Heard heard;
        (void)QTest::qWaitFor(
            [&] {
                const auto written = output->Written();
                const auto buffers = Buffers(written);
                std::size_t at = heardUpTo;
                while (at < buffers.size() && !buffers[at]) {
                    ++at;
                }
                std::size_t end = at;
                while (end < buffers.size() && buffers[end] == buffers[at]) {
                    ++end;
                }
                if (at == buffers.size() || end == buffers.size()) {
                    return false;
                }
                if (FilledWith(written[end], kEndValue)) {
                    heard = {buffers[at]->first, buffers[at]->second, static_cast<int>(end - at)};
                }
                // Past the end mark, so that the wait for the noise looks only at what the
                // answer plays.
                heardUpTo = end + 1;
                return true;
            },
            10000);
        return heard;
    }

    CTestReportDlg* Report() const { return window->findChild<CTestReportDlg*>(); }

    QTemporaryDir setsDir;
    pitchtest::TestPreset naming40;
    PrivateDataFolder dataFolder;
    std::size_t heardUpTo = 0;
};

// Whitespace as one space: a PDF's text breaks lines where the page did.
QString Simplified(const QString& text) {
    return text.simplified();
}

struct LanguageCase {
    const char* name;
    int language;
    const char* menuText;
    const char* practiceStatus;
    const char* reportHeading;
    const char* progressText;
};

class PresetRun : public PresetTest, public ::testing::WithParamInterface<LanguageCase> {};

// Every third scored answer exact, every third a semitone too high, every third a tritone off:
// in each part 12 exact and 12 credited 0.75, 21 points of 36.
TEST_P(PresetRun, Naming40AnsweredByKeysLogsItsRowsShowsTheirFiguresAndPrintsThem) {
    const LanguageCase& run = GetParam();
    languageChoice = run.language;
    WriteSets(true);
    OpenWindow();
    const std::vector<pitchtest::PlannedTrial> plan = pitchtest::PlanTest(naming40, 11);
    QAction* entry = MenuAction(QString::fromUtf8(run.menuText));
    ASSERT_NE(entry, nullptr);
    entry->trigger();
    EXPECT_TRUE(Status().startsWith(QString::fromUtf8(run.practiceStatus)))
        << Status().toStdString();
    EXPECT_FALSE(Item<QPushButton>(kIdStartButton)->isEnabled());

    int scored = 0;
    for (const pitchtest::PlannedTrial& trial : plan) {
        SCOPED_TRACE(trial.order);
        const Heard heard = NextPlay();
        ASSERT_EQ(heard.tone, trial.tone) << "the trial's tone";
        EXPECT_EQ(heard.set, trial.set);
        EXPECT_EQ(heard.octave, trial.octave);
        const int group = ToneGroupOf(trial.tone);
        const int sub = SubStepOf(trial.tone);
        if (trial.practice) {
            AnswerByKeys(ToneIndex((group + 6) % kToneGroupCount, sub));
            continue;
        }
        switch (scored++ % 3) {
        case 0:
            AnswerByKeys(trial.tone);
            break;
        case 1:
            AnswerByKeys(ToneIndex((group + 1) % kToneGroupCount, sub));
            break;
        default:
            AnswerByKeys(ToneIndex((group + 6) % kToneGroupCount, sub));
            break;
        }
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return Report() != nullptr; }, 10000));
    SettleRows();
    EXPECT_TRUE(Item<QPushButton>(kIdStartButton)->isEnabled());

    // Practice is never logged; each scored trial is a row naming the preset and where its tone
    // played.
    std::vector<progress::Trial> rows = LoggedRows(dataFolder.LogPath());
    std::vector<pitchtest::PlannedTrial> scoredPlan;
    std::copy_if(plan.begin(), plan.end(), std::back_inserter(scoredPlan),
                 [](const auto& trial) { return !trial.practice; });
    ASSERT_EQ(rows.size(), scoredPlan.size());
    for (std::size_t at = 0; at < rows.size(); ++at) {
        SCOPED_TRACE(at);
        EXPECT_EQ(rows[at].mode, progress::TrialMode::Assessment);
        EXPECT_EQ(rows[at].preset, "naming-40");
        EXPECT_EQ(rows[at].target, Tone::OfIndex(scoredPlan[at].tone));
        EXPECT_EQ(rows[at].set, scoredPlan[at].set);
        EXPECT_EQ(rows[at].octave, scoredPlan[at].octave);
        EXPECT_EQ(rows[at].timbre, scoredPlan[at].set == "piano" ? "keyboard" : "electronic");
        EXPECT_FALSE(rows[at].levelDb) << "naming-40 does not vary the level";
    }

    // The figures shown are those the rows give.
    const pitchtest::TestReport fromRows = pitchtest::ReportOfRows(naming40, rows);
    EXPECT_EQ(fromRows.whole.exact, 24);
    EXPECT_DOUBLE_EQ(fromRows.whole.points, 42.0);
    CTestReportDlg* report = Report();
    TestReportContent expected = report->Content();
    expected.report = fromRows;
    const std::vector<TestReportRow> expectedRows = TestReportRows(expected);
    const QTableWidget& table = report->Figures();
    ASSERT_EQ(table.rowCount(), static_cast<int>(expectedRows.size()));
    for (int row = 0; row < table.rowCount(); ++row) {
        EXPECT_EQ(table.verticalHeaderItem(row)->text(), expectedRows[row].label);
        for (int column = 0; column < table.columnCount(); ++column) {
            EXPECT_EQ(table.item(row, column)->text(), expectedRows[row].cells.value(column))
                << row << ' ' << column;
        }
    }
    EXPECT_EQ(report->SplitHalfShown(), SplitHalfText(expected));

    // "Save report..." writes a PDF whose text holds the preset, the sets and every figure.
    QTemporaryDir pdfDir;
    const QString pdfPath = pdfDir.filePath(QStringLiteral("report.pdf"));
    CTestReportDlg::SetFileChooser([&](QWidget*, const QString&) { return pdfPath; });
    auto* save = report->findChild<QPushButton*>(QStringLiteral("saveReport"));
    ASSERT_NE(save, nullptr);
    QTest::mouseClick(save, Qt::LeftButton);
    EXPECT_TRUE(boxes.empty()) << boxes.front().toStdString();
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), {pdfPath, QStringLiteral("-")});
    ASSERT_TRUE(pdftotext.waitForFinished(30000));
    ASSERT_EQ(pdftotext.exitCode(), 0) << pdftotext.readAllStandardError().toStdString();
    const QString text = Simplified(QString::fromUtf8(pdftotext.readAllStandardOutput()));
    EXPECT_TRUE(text.contains(QString::fromUtf8(run.reportHeading))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("sine, piano")));
    EXPECT_TRUE(text.contains(QString::number(QDate::currentDate().year())));
    for (const TestReportRow& row : expectedRows) {
        for (const QString& cell : row.cells) {
            EXPECT_TRUE(text.contains(Simplified(cell))) << cell.toStdString();
        }
    }
    EXPECT_TRUE(text.contains(SplitHalfText(expected)));
    for (const TestReportRow& reference : ReferenceRows(expected)) {
        EXPECT_TRUE(text.contains(reference.cells.front()))
            << reference.cells.front().toStdString();
    }

    // The Progress window charts the completed run under its preset, and not as a short test.
    report->close();
    std::vector<KeptPresetTest> charted;
    std::size_t shortTests = 1;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<CProgressDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        charted = dialog->ShownPresetTests();
        shortTests = dialog->ShownAssessments().size();
        dialog->reject();
    });
    MenuAction(QString::fromUtf8(run.progressText))->trigger();
    EXPECT_EQ(shortTests, 0U);
    ASSERT_EQ(charted.size(), 1U);
    EXPECT_EQ(charted[0].preset, "naming-40");
    EXPECT_EQ(charted[0].session, rows[0].session);
    EXPECT_EQ(charted[0].report.whole.exact, 24);
}

INSTANTIATE_TEST_SUITE_P(
    Languages, PresetRun,
    ::testing::Values(LanguageCase{"English", LangEnglish, "Pitch naming, 40 tones",
                                   "Practice trial 1 of 8", "Test report: Pitch naming, 40 tones",
                                   "&Progress..."},
                      LanguageCase{"Portuguese", LangPortuguese, "Nomear alturas, 40 tons",
                                   "Ensaio de prática 1 de 8",
                                   "Relatório do teste: Nomear alturas, 40 tons", "&Progresso..."}),
    [](const ::testing::TestParamInfo<LanguageCase>& info) {
        return std::string(info.param.name);
    });

// A set the preset plays that is not beside the one being played is named before anything
// plays, and no test begins; a preset file that cannot be read is named in the menu.
TEST_F(PresetTest, AMissingSetIsToldBeforeTheTestAndAnUnreadablePresetInTheMenu) {
    QTemporaryDir presets;
    ASSERT_TRUE(QFile::copy(
        QString::fromStdString((ShippedTestPresetsFolder() / "naming-40.preset").string()),
        presets.filePath(QStringLiteral("naming-40.preset"))));
    std::ofstream(presets.filePath(QStringLiteral("broken.preset")).toStdString())
        << "id = broken\nnonsense\n";
    testPresetFolder = presets.path().toStdString();
    WriteSets(false);
    OpenWindow();

    QMenu* testMenu = nullptr;
    for (QAction* action : window->GetSystemMenu()->actions()) {
        if (action->menu() != nullptr && action->text() == QStringLiteral("Test yourself")) {
            testMenu = action->menu();
        }
    }
    ASSERT_NE(testMenu, nullptr);
    QAction* notRead = nullptr;
    for (QAction* action : testMenu->actions()) {
        if (action->text().startsWith(QStringLiteral("Not read: "))) {
            notRead = action;
        }
    }
    ASSERT_NE(notRead, nullptr);
    EXPECT_TRUE(notRead->text().contains(QStringLiteral("broken.preset")));
    EXPECT_FALSE(notRead->isEnabled());

    MenuAction(QStringLiteral("Pitch naming, 40 tones"))->trigger();
    ASSERT_EQ(boxes.size(), 1U);
    EXPECT_TRUE(boxes[0].contains(QStringLiteral("\"piano\""))) << boxes[0].toStdString();
    QTest::qWait(50);
    EXPECT_TRUE(output->Written().empty());
    EXPECT_TRUE(Item<QPushButton>(kIdStartButton)->isEnabled());
}

} // namespace
