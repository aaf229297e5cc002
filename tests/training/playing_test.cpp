// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/flac_writing.h"
#include "tests/training/sound_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

namespace {

using Playing = SoundTest;
using Pace = CMemorySoundOutput::Pace;

const QString kWaveFileError = QStringLiteral("Error opening wave files!");

QByteArray Le(std::uint32_t value, int width) {
    QByteArray bytes;
    for (int i = 0; i < width; ++i) {
        bytes.append(static_cast<char>(value >> (8 * i)));
    }
    return bytes;
}

// A WAV file whose fmt chunk is `tag` with `extension` after its 16 bytes, then 800 samples.
QByteArray EncodedWave(std::uint16_t tag, std::uint16_t bits, const QByteArray& extension) {
    const QByteArray fmt = Le(tag, 2) + Le(1, 2) + Le(8000, 4) + Le(8000 * bits / 8, 4) +
                           Le(bits / 8, 2) + Le(bits, 2) + extension;
    const QByteArray data(800, '\x01');
    const QByteArray body =
        "WAVEfmt " + Le(fmt.size(), 4) + fmt + "data" + Le(data.size(), 4) + data;
    return "RIFF" + Le(body.size(), 4) + body;
}

// The path is the folder, a separator and the name: the current directory plays no part.
TEST_F(Playing, StartPlaysTheDrawnFileFromTheWaveFolder) {
    OpenWindow();
    QDir::setCurrent(savedCurrentDir);
    Tick(0);
    drawnValue = 2;
    Click(1007);
    ASSERT_TRUE(WaitForBuffers(1));
    EXPECT_EQ(Played(), std::vector<int>{ValueOf("do3.wav")});
    EXPECT_TRUE(boxes.empty());
    const SoundFormat format = output->LastFormat();
    EXPECT_EQ(format.samplesPerSec, 8000u);
    EXPECT_EQ(format.bitsPerSample, 8);
    EXPECT_EQ(format.channels, 1);
}

TEST_F(Playing, WrongGuessPlaysTheChosenFileThenTheTarget) {
    OpenWindow();
    Tick(9);
    drawnValue = 1;
    Click(1007);
    ASSERT_TRUE(WaitForBuffers(1));
    waitForSound = true;
    buffersBeforeWait = 1;
    ClickFrequency(57);
    ASSERT_TRUE(WaitForPauseEnds());
    ASSERT_TRUE(WaitForBuffers(3));
    EXPECT_EQ(Played(),
              (std::vector<int>{ValueOf("la2.wav"), ValueOf("la4.wav"), ValueOf("la2.wav")}));
}

TEST_F(Playing, TestModeWrongGuessReplaysTheLastTestedFile) {
    OpenWindow();
    Tick(0);
    Click(1007);
    ASSERT_TRUE(WaitForBuffers(1));
    Click(1009);
    ClickFrequency(70);
    ASSERT_TRUE(WaitForBuffers(2));
    Click(1009);
    waitForSound = true;
    buffersBeforeWait = 2;
    ClickFrequency(3);
    ASSERT_TRUE(WaitForPauseEnds());
    ASSERT_TRUE(WaitForBuffers(4));
    EXPECT_EQ(Played(), (std::vector<int>{ValueOf("do1.wav"), ValueOf("si5.wav"),
                                          ValueOf("do4.wav"), ValueOf("si5.wav")}));
}

TEST_F(Playing, EveryPlayButTheFirstClosesThePlayer) {
    OpenWindow();
    Click(1009);
    for (int play = 1; play <= 3; ++play) {
        ClickFrequency(play * 10);
        ASSERT_TRUE(WaitForBuffers(play));
        const CMemorySoundOutput::Counts counts = output->GetCounts();
        EXPECT_EQ(counts.opens, play);
        EXPECT_EQ(counts.closes, play - 1);
    }
}

// The previous reader stays attached: the sound that was playing goes on to its end.
TEST_F(Playing, MissingFileShowsTheBoxOnceAndLeavesThePreviousSound) {
    output->SetPace(Pace::Manual);
    WriteWave("mi1.wav", ValueOf("mi1.wav"), 10 * kOneBuffer);
    QFile::remove(waveDir.filePath(QStringLiteral("mi2.wav")));
    OpenWindow();
    Click(1009);
    ClickFrequency(24);
    ASSERT_TRUE(QTest::qWaitFor([&] { return output->HeldCount() == 8; }, 20000));

    ClickFrequency(25);
    EXPECT_EQ(FirstLines(boxes), std::vector<QString>{kWaveFileError});
    EXPECT_TRUE(
        boxes[0].endsWith(QStringLiteral("mi2.wav: cannot open: No such file or directory")))
        << boxes[0].toStdString();
    EXPECT_EQ(output->GetCounts().closes, 0);
    EXPECT_TRUE(output->IsOpen());
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            output->PlayBuffers(1);
            return output->Played().size() == 10 * kOneBuffer;
        },
        20000));
    EXPECT_EQ(output->Played(),
              std::vector<std::uint8_t>(10 * kOneBuffer, std::uint8_t(ValueOf("mi1.wav"))));
}

TEST_F(Playing, BoxTextFollowsTheLanguage) {
    struct Case {
        bool portuguese;
        const char* text;
    };
    QFile::remove(waveDir.filePath(QStringLiteral("fa1.wav")));
    for (const Case& c : {Case{false, "Error opening wave files!"},
                          Case{true, "Erro na abertura de ficheiros \"wave\"!"}}) {
        boxes.clear();
        OpenWindow();
        if (c.portuguese) {
            window->RouteCommand(1105, ControlEvent::Clicked);
        }
        Tick(5);
        Click(1007);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(LineOf(boxes[0], 0), QString::fromUtf8(c.text));
        EXPECT_EQ(LineOf(boxes[0], 1),
                  waveDir.filePath(QStringLiteral("fa1.wav")) +
                      QStringLiteral(": cannot open: No such file or directory"));
        EXPECT_TRUE(output->Written().empty());
        ClickFrequency(30);
        EXPECT_EQ(Score(), QStringLiteral("1 / 1")) << "the question is open although unheard";
        window.reset();
    }
}

// Any encoding but integer PCM would reach the output as noise: the file is refused with the
// wave-file error and nothing is played.
TEST_F(Playing, FilesInOtherEncodingsAreRefusedWithTheWaveFileError) {
    const QByteArray floatSubformat = Le(22, 2) + Le(32, 2) + Le(0, 4) + Le(3, 2) +
                                      QByteArray("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA"
                                                 "\x00\x38\x9B\x71",
                                                 14);
    const std::vector<std::pair<const char*, QByteArray>> files = {
        {"re1.wav", EncodedWave(3, 32, {})},
        {"re2.wav", EncodedWave(6, 8, Le(0, 2))},
        {"re3.wav", EncodedWave(0xFFFE, 32, floatSubformat)},
    };
    for (const auto& [name, bytes] : files) {
        QFile file(waveDir.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
    OpenWindow();
    Click(1009);
    for (int tone = 12; tone <= 14; ++tone) {
        boxes.clear();
        ClickFrequency(tone);
        ASSERT_EQ(boxes.size(), 1u) << tone;
        EXPECT_EQ(LineOf(boxes[0], 0), kWaveFileError) << tone;
        EXPECT_TRUE(LineOf(boxes[0], 1).contains(QStringLiteral(".wav: not integer PCM")))
            << LineOf(boxes[0], 1).toStdString();
    }
    EXPECT_TRUE(output->Written().empty());
    EXPECT_EQ(output->GetCounts().opens, 0);
}

// A recording stored as FLAC plays its samples in its format; a broken one is refused as a
// broken WAV file is: the wave-file error, then the file and why.
TEST_F(Playing, FlacRecordingsPlayAndABrokenOneIsToldAsABrokenWaveFileIs) {
    QFile::remove(waveDir.filePath(QStringLiteral("re1.wav")));
    QFile::remove(waveDir.filePath(QStringLiteral("re2.wav")));
    WriteFlac(waveDir.filePath(QStringLiteral("re1.flac")).toStdString(),
              std::vector<int>(kOneBuffer, ValueOf("re1.wav") - 128), 8, 1, 8000);
    const std::vector<std::pair<const char*, QByteArray>> broken = {
        {"re2.flac", QByteArray("fLaC and nothing a decoder can use")},
        {"re3.wav", QByteArray("RIFF and nothing a reader can use")},
    };
    for (const auto& [name, bytes] : broken) {
        QFile file(waveDir.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
    OpenWindow();
    Click(1009);
    ClickFrequency(12);
    ASSERT_TRUE(WaitForBuffers(1));
    EXPECT_EQ(Played(), std::vector<int>{ValueOf("re1.wav")});
    const SoundFormat format = output->LastFormat();
    EXPECT_EQ(format.samplesPerSec, 8000u);
    EXPECT_EQ(format.bitsPerSample, 8);
    EXPECT_EQ(format.channels, 1);
    EXPECT_TRUE(boxes.empty());
    for (const auto& [tone, name] : {std::pair{13, "re2.flac"}, std::pair{14, "re3.wav"}}) {
        boxes.clear();
        ClickFrequency(tone);
        ASSERT_EQ(boxes.size(), 1u) << name;
        EXPECT_EQ(LineOf(boxes[0], 0), kWaveFileError);
        EXPECT_TRUE(LineOf(boxes[0], 1)
                        .startsWith(waveDir.filePath(QString::fromLatin1(name)) +
                                    QStringLiteral(": not a")))
            << LineOf(boxes[0], 1).toStdString();
    }
    EXPECT_EQ(output->GetCounts().opens, 1);
}

// With no sound output, or one that refuses the file's format, the first play says which in a
// box, in the window's language, with the device's own words under it and, for a missing
// output, what to check. A question whose tone could not be heard is not counted: an answer to
// it counts nothing and leaves no row in the log, and the next Start says so again.
TEST_F(Playing, AQuestionWhoseToneCouldNotBeHeardIsToldAndNotCounted) {
    struct Case {
        SoundResult failure;
        bool portuguese;
        const char* text;
        bool whatToCheck;
        const char* notCounted;
    };
    const char* english = "No sound: this question is not counted. Press \"Start\" once the "
                          "sound works.";
    const char* portuguese = "Sem som: esta pergunta não conta. Prima \"Começar\" quando o som "
                             "funcionar.";
    for (const Case& c :
         {Case{SoundResult::NoDevice, false, "No sound output: the sound cannot be played!", true,
               english},
          Case{SoundResult::BadFormat, false, "The sound output refuses this file's format!", false,
               english},
          Case{SoundResult::DeviceFailure, true, "Não há saída de som: o som não pode ser tocado!",
               true, portuguese},
          Case{SoundResult::BadFormat, true, "A saída de som recusa o formato deste ficheiro!",
               false, portuguese}}) {
        SCOPED_TRACE(c.text);
        const PrivateDataFolder data;
        ASSERT_TRUE(data.IsValid());
        output->FailOpen(c.failure);
        boxes.clear();
        OpenWindow();
        if (c.portuguese) {
            window->RouteCommand(1105, ControlEvent::Clicked);
        }
        Tick(5);
        Click(1007);
        const QString notCounted = QString::fromUtf8(c.notCounted);
        ASSERT_TRUE(QTest::qWaitFor([&] { return Status() == notCounted; }, 20000));
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(LineOf(boxes[0], 0), QString::fromUtf8(c.text));
        EXPECT_EQ(LineOf(boxes[0], 1), QStringLiteral("the test device refuses to open"));
        EXPECT_EQ(LineOf(boxes[0], 2).contains(QStringLiteral("PulseAudio")), c.whatToCheck)
            << LineOf(boxes[0], 2).toStdString();

        ClickFrequency(31);
        EXPECT_NE(Status(), notCounted) << "the answer was taken as one";
        EXPECT_EQ(Score(), QStringLiteral("0 / 0"));
        window->SettleRows();
        if (QFile::exists(QString::fromStdString(data.LogPath()))) {
            EXPECT_TRUE(LoggedRows(data.LogPath()).empty());
        }

        Click(1007);
        ASSERT_TRUE(QTest::qWaitFor([&] { return Status() == notCounted; }, 20000));
        EXPECT_EQ(boxes.size(), 1u) << "the failure is told in a box once";
        ClickFrequency(31);
        EXPECT_EQ(Score(), QStringLiteral("0 / 0"));
        EXPECT_TRUE(output->Written().empty());
        window.reset();
    }
}

// Once a play has gone well, the next failure is new: it is shown in a box again.
TEST_F(Playing, AFailureAfterAGoodPlayIsShownInABoxAgain) {
    output->FailOpen(SoundResult::NoDevice);
    OpenWindow();
    Click(1009);
    ClickFrequency(0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return boxes.size() == 1; }, 20000));
    ClickFrequency(1);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return Status() == QStringLiteral("Still no sound: the sound output cannot play"); },
        20000));
    output->FailOpen(SoundResult::Ok);
    ClickFrequency(2);
    ASSERT_TRUE(WaitForBuffers(1));
    QCoreApplication::processEvents(); // the report that it opened came before its sound
    output->FailOpen(SoundResult::NoDevice);
    ClickFrequency(3);
    ASSERT_TRUE(QTest::qWaitFor([&] { return boxes.size() == 2; }, 20000));
    EXPECT_EQ(boxes[1], boxes[0]);
    EXPECT_EQ(Played(), std::vector<int>{ValueOf("do3.wav")});
}

// A relative Path is taken against the folder the trainer starts in, once: every play finds
// its file there.
TEST_F(Playing, RelativeWaveFolderSettingPlaysEveryTime) {
    const QFileInfo folder(waveDir.path());
    QDir::setCurrent(folder.path());
    WriteWaveFolderSetting(folder.fileName());
    OpenWindow();
    Click(1009);
    ClickFrequency(0);
    ASSERT_TRUE(WaitForBuffers(1));
    ClickFrequency(71);
    ASSERT_TRUE(WaitForBuffers(2));
    EXPECT_EQ(Played(), (std::vector<int>{ValueOf("do1.wav"), ValueOf("si6.wav")}));
    EXPECT_TRUE(boxes.empty());
}

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
public:
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        count += event->type() == QEvent::Paint ? 1 : 0;
        return false;
    }
};

// The pause after a wrong guess holds nothing up: the window repaints during it, and Escape
// ends the run at once, the question's tone left unplayed.
TEST_F(Playing, WindowRepaintsDuringThePauseAfterAWrongGuessAndEscapeEndsTheRun) {
    OpenWindow();
    Tick(0);
    drawnValue = 0;
    Click(1007);
    ASSERT_TRUE(WaitForBuffers(1));
    QWidget* statusLine = window->GetDlgItem(1008);
    PaintCounter painted;
    statusLine->installEventFilter(&painted);

    ClickFrequency(3);
    ASSERT_TRUE(QTest::qWaitFor([&] { return painted.count > 0; }, 1000));
    EXPECT_TRUE(Status().startsWith(
        QStringLiteral("Wrong! You chose C 4; the tone asked is C 1, 3 sub-steps lower.")))
        << Status().toStdString();
    ASSERT_TRUE(WaitForBuffers(2));
    ASSERT_TRUE(waits.empty()) << "the machine was too slow to see the pause";
    QTest::keyClick(statusLine, Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());
    QTest::qWait(2500);
    EXPECT_TRUE(waits.empty());
    EXPECT_EQ(Played(), (std::vector<int>{ValueOf("do1.wav"), ValueOf("do4.wav")}));
}

// The output's stream starts on the player's feeder thread; its refusal reaches the window's
// box with the device's own words, once for the play.
TEST_F(Playing, AStreamThatCannotStartIsToldWithItsCause) {
    output->FailStart(SoundResult::DeviceFailure);
    OpenWindow();
    Click(1009);
    ClickFrequency(0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !boxes.empty(); }, 20000));
    QTest::qWait(300);
    EXPECT_EQ(boxes,
              std::vector<QString>{QStringLiteral("No sound output: the sound cannot be played!\n"
                                                  "the test device refuses to start\n") +
                                   LineOf(boxes.front(), 2)});
    EXPECT_TRUE(LineOf(boxes.front(), 2).startsWith(QStringLiteral("Check that a sound server")));
    EXPECT_TRUE(output->Played().empty());
}

TEST_F(Playing, ClosingTheWindowStopsTheSound) {
    output->SetPace(Pace::Manual);
    WriteWave("sol1.wav", ValueOf("sol1.wav"), 10 * kOneBuffer);
    OpenWindow();
    Click(1009);
    ClickFrequency(42);
    ASSERT_TRUE(QTest::qWaitFor([&] { return output->HeldCount() == 8; }, 20000));
    window.reset();
    EXPECT_FALSE(output->IsOpen());
}

} // namespace
