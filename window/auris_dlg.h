// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/assessment.h"
#include "core/course/course.h"
#include "core/failure.h"
#include "core/interval_drill.h"
#include "core/progress_recorder.h"
#include "core/quiz_environment.h"
#include "core/quiz_session.h"
#include "core/registers.h"
#include "core/session/sing_session.h"
#include "core/session/training_session.h"
#include "core/sing/own_sound_gate.h"
#include "core/test_presets/test_preset.h"
#include "platform/dialog/dialog.h"
#include "window/catalogue.h"
#include "window/play_thread.h"
#include "window/progress_location.h"
#include "window/texts.h"

#include <QIcon>
#include <QLocale>
#include <QPointer>
#include <QString>
#include <QTemporaryDir>
#include <QTimer>

#include <array>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class CAnswerKeys;
class CAnswerTimeMenu;
class CColorButton;
class CCourseMenuEntries;
class CCourseReader;
class CLoudnessEntry;
class CMidiAnswers;
class CProgressMenuEntries;
class CRegistersMenu;
class CSoundSetMenu;
class QAction;
class QActionGroup;
class CSoundOutput;
class CRecordingFile;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QMenu;
class QPushButton;
class CSelfTestResultDlg;
class CTestPresetsMenu;
class CTestReportDlg;
class CSingListener;
class CSingView;

// The main training window: the tone catalogue's 72 frequency buttons, the texts of both
// languages, the play step and the hidden interval drill. What the training does is the
// session's (core/session/training_session.h) and the drill's (core/interval_drill.h): the
// window hands them its events and carries out what they return. All of it runs on the
// window's thread, whose timers stand in for every timed pause; every control command goes
// through the one routing table of this class.
class CAurisDlg : public CDialog {
    Q_OBJECT
public:
    // Plays on the system's default sound output.
    explicit CAurisDlg(QuizEnvironment environment = QuizEnvironment::System());
    // Plays on the given output (a test device).
    explicit CAurisDlg(std::shared_ptr<CSoundOutput> output,
                       QuizEnvironment environment = QuizEnvironment::System());
    // Shuts the player down, waiting for it a bounded time.
    ~CAurisDlg() override;

    // Whether the player could not be shut down in time (the sound server holds it): the
    // process should then end without waiting for its clean-up.
    bool PlayerLeftBehind() const { return m_playerLeftBehind; }

    // The language asked for on the command line, 0 or 1: it wins over the settings' Language
    // value. Takes effect when the window is created.
    void SetLanguageChoice(int language) { m_languageChoice = language; }

    // Writes the captions of language 0 or 1 and fills the message table; any other value
    // changes nothing. Always updates the window and returns 0.
    int ApplyLanguage(int language);

    // Every answer taken is on the disk (or the writer gave up waiting for another trainer's
    // lock), and the training has heard of each: for whatever reads the log next.
    void SettleRows();
    // Whether the course is being read from the log: its level is shown once read.
    bool CourseBeingRead() const;

protected:
    QWidget* CreateOwnerDrawButton(const DialogControl& control, QWidget* parent) override;
    void DoDataExchange(bool saveAndValidate) override;
    bool OnInitDialog() override;
    bool OnCommand(int id, ControlEvent event) override;
    void OnSysCommand(unsigned commandId) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    struct Routes;

    // Window (auris_dlg.cpp)
    void AddAboutToSystemMenu();
    void ReadWaveFolder();
    void ColourFrequencyButtons();
    void OnStatusChange() {}
    void OnAboutButton();
    void OnHelpButton();

    // The way in (first_steps.cpp)
    void AddMenuButton();
    void SayPressStart();
    QString FirstStepText() const;

    // Texts (language.cpp)
    void OnLanguage();
    int StartLanguage() const;
    QString Message(MessageId id) const;
    // Numbers as the window's language writes them.
    QLocale WindowLocale() const;
    void SetStatus(MessageId id);
    void SetStatus(std::u16string_view text);
    void NameControls(int language);

    // Quiz (quiz.cpp)
    void OnStart();
    void OnFrequencyButton(int toneIndex);
    void OnTest();
    void OnRange(int limit);
    void MarkRangeButtons();
    void ShowRange();
    void ShowScore();
    TickedGroups Ticked() const;
    void OnReplay();

    // The session's effects (session_effects.cpp)
    void Carry(session::Effects effects);
    void OnSessionTimer(session::Timer timer);
    void StartSessionTimer(session::Timer timer, std::chrono::milliseconds length);
    void Say(const session::Say& say);
    void OnAssessmentRunning(bool running);
    bool AnotherWindowInFront() const;

    // The window menu's entries, each an object of its own (window_menus.cpp)
    void AddAnswerTimeMenu();
    void AddProgressMenu();
    void AddLoudnessMenu();
    void AddCourseMenu();
    void AddSoundMenu();
    void AddMidiMenu();
    void AddRegistersMenu();
    // A choice that holds until the trainer closes: the user is told where it could not be kept.
    void TellChoiceNotSaved();
    void TellNotSaved(MessageId message);
    double PlayGainDb();

    // Progress log (progress.cpp)
    void HoldReactionStart();
    // From the question's tone to the answer: now, or when a MIDI key arrived.
    std::int64_t
    ReactionMs(std::chrono::steady_clock::time_point answered = std::chrono::steady_clock::now());
    // Hands the row to the log's writer: its ticket, or nothing when no row is written.
    std::optional<CProgressRecorder::Ticket> KeepRow(const session::KeepRow& row,
                                                     std::int64_t answeredMs);
    // The rows the writer has ended: each told to the session, a failure to the user.
    void OnRowsWritten();
    // For a sound's play: waits until the rows taken so far are on the disk.
    std::function<void()> WaitForRows() const;
    static std::int64_t UtcNowMs();
    // How long a sound, a reading of the log or the window's end waits for the rows before it to
    // be written: a little longer than another trainer's lock is waited for.
    static constexpr std::chrono::seconds kRowPatience{5};
    void TargetPlayed();
    void OnForgetProgress();
    void OnProgressWindow();

    // Guided course (course.cpp)
    void ResumeCourse();
    void OnCourse(bool on);
    void ChooseCourseStart(int group);
    void AskCourseStart();
    void EnterCourse();
    void ReadCourse();
    void CourseRead(std::optional<course::CCourse> read);
    void ReloadCourse();
    void ShowCourse();
    void LeaveCourse();
    QString CourseLevelText() const;
    // Tone by tone, how the level's questions stand and what each lacks to pass
    // (course_standing.cpp).
    QString CourseStandingText() const;
    // In the status line's tip while the course is on and read; no tip otherwise.
    void ShowCourseStanding();
    QString CourseQuestionText(const session::Say& say) const;
    QString CoursePassedText() const;
    QString CourseReadingText() const;
    int CourseStartGroup() const;
    static constexpr int kDefaultCourseStart = 9; // La

    // Test yourself (self_assessment.cpp)
    void AddSelfTestMenu();
    void NameSelfTestMenu();
    void OnSelfTestMenu(const std::string& id);
    void ShowSelfTestResult(const AssessmentResult& result);
    void PlaySelfTestNoise();
    void EnableOutsideSelfTest(bool enabled);
    // The presets' tests (test_yourself.cpp)
    void StartPresetTest(const pitchtest::TestPreset& preset);
    // The folder of the set of that name beside the one being played; none when there is none.
    std::optional<std::filesystem::path> SetBeside(const std::string& name) const;
    void PlayPlannedTone(const pitchtest::PlannedTrial& trial);
    void ShowPresetResult(const session::ShowPresetResult& shown);
    std::optional<CProgressRecorder::Ticket> KeepPresetRow(const session::KeepRow& row,
                                                           std::int64_t answeredMs);

    // Sing (sing_mode.cpp)
    void AddSingMenu();
    void NameSing(int language);
    void OnSingMenu();
    bool ShowSingView();
    void CarrySing(session::SingEffects effects);
    void ShowSingEffect(const session::SingEffect& effect, int language);
    void ListenForSinging(bool on);
    void KeepSungAnswer(const session::sing_effect::KeepSungRow& row);
    void PlayToneInOctave(int tone, int octave);
    QString SungToneName(int tone, int language) const;
    QString HeardText(sing::Heard heard) const;
    // The input Sing listens on: the system's default, or a device chosen in its window.
    void FillSingInputMenu(QMenu& menu);
    void ChooseSingInput(const std::string& device);
    // Sing's production test (sing_test.cpp)
    void AddSingTestMenu();
    void NameSingTestMenu();
    void OnSingTestMenu();
    void KeepSungRowsApart(bool apart);
    void ShowSingTestResult(const session::SingTestResult& result, int language);

    // Interval drill (drill.cpp)
    void FillIntervalList();
    void ShowIntervalTones();
    void OnIntervalChange();
    void OnAllFrequencies();
    void OnCycle();
    void RunCycleTurn();

    // Registers (registers.cpp)
    // The octaves chosen and what is held out; the default when the window has no menu.
    RegisterChoice Registers() const;
    // The question's set and octave, drawn for training or for "Test yourself".
    void DrawQuestionRegister();
    // Whether octaves other than the catalogue's alone are chosen or one is held out.
    bool OctavesChosen() const;
    // The octave Test mode and the interval drill play in (core's TestedOctave), from the set
    // being played.
    int TestModeOctave() const;
    // Once octaves are chosen, the status line names the octave a question's tone was played
    // in, and the tone a wrong guess played in it ("C#/Db 3").
    void NameOctavePlayed(const session::PlayTone& play);
    // Adds " (named)" to the status line in place of what was added last.
    void NameOctave(const QString& named);

    // Playing (playing.cpp)
    // From the question's set.
    // A question's tone (`asksQuestion`) waits on the sound's thread for the answers taken
    // before it to be on the disk; any other sound plays at once.
    void PlayTone(int toneIndex, bool asksQuestion = false);
    // From the set being played, whatever the mix, in TestModeOctave; named in the status line
    // once octaves are chosen.
    void PlayTestedTone(int toneIndex);
    // At `gainDb`, or at the loudness menu's when none is given.
    void PlayPath(const std::string& path, std::function<void()> before = {},
                  std::optional<double> gainDb = std::nullopt);
    void OnPlayReport(const PlayReport& report);
    void ShowSoundFailure(const SoundFailure& failure);
    void ShowWaveFileError(const Failure& failure);
    void ShutdownPlaying();

    QuizEnvironment m_environment;

    // Playing
    CPlayThread m_playThread;
    // A failure to play is shown in a box once; until a play has gone well again, the status
    // line says it instead.
    bool m_soundFailureShown = false;
    bool m_lastPlayWell = false;
    bool m_playerLeftBehind = false;
    CLoudnessEntry* m_loudness = nullptr; // a child of the window

    // Texts
    int m_language = LangEnglish;
    std::optional<int> m_languageChoice;
    std::array<std::u16string_view, kMessageCount> m_messages{};

    // The training: its mode, question, rounds and timers; the window's timers run the ones it
    // asks for, and each reports back to it.
    session::CTrainingSession m_session;
    std::array<QTimer, session::kTimerCount> m_sessionTimers;
    CAnswerTimeMenu* m_answerTimeMenu = nullptr; // a child of the window
    // Answers from the computer keyboard and from a MIDI keyboard; children of the window.
    CAnswerKeys* m_answerKeys = nullptr;
    CMidiAnswers* m_midiAnswers = nullptr;

    // Progress log: the recorder writes on a thread of its own; the rows on their way, by
    // ticket, are told to the session once written.
    CProgressRecorder m_progress{ProgressLogPath()};
    struct RowOnItsWay {
        session::KeepRow row;
        std::int64_t timeMs;
    };
    std::map<CProgressRecorder::Ticket, RowOnItsWay> m_rowsOnTheirWay;
    // Sung answers' rows: only a failure to write one is told.
    std::set<CProgressRecorder::Ticket> m_sungRowsOnTheirWay;
    CProgressMenuEntries* m_progressEntries = nullptr; // a child of the window
    // Whether the player's sound is the question's, when it was asked to play, and when it was
    // heard, once known: an answer's reaction time counts from there.
    bool m_targetSounding = false;
    std::chrono::steady_clock::time_point m_targetPlayed;
    std::optional<std::chrono::steady_clock::time_point> m_targetHeard;

    // Guided course: its menu entries, and the groups the user had ticked before it was turned
    // on, given back when it is turned off.
    TickedGroups m_userTicks{};
    CCourseMenuEntries* m_courseEntries = nullptr; // a child of the window
    // Reads the course from the log beside the window; the course's answers kept while it reads,
    // and whether the start tone is to be asked for once the course is read.
    std::unique_ptr<CCourseReader> m_courseReader;
    int m_courseRowsWhileReading = 0;
    bool m_askCourseStartWhenRead = false;

    // Test yourself: whether the drill's cycle waits for its end.
    bool m_cycleWaitsForTest = false;
    CTestPresetsMenu* m_testPresets = nullptr; // a child of the window
    // The noise's file, made at the first test in a private temporary folder of this run.
    std::unique_ptr<QTemporaryDir> m_noiseDir;
    std::string m_noisePath;
    bool m_noiseFailureShown = false;
    QPointer<CSelfTestResultDlg> m_selfTestResult;
    QPointer<CTestReportDlg> m_testReport;

    // Sing: its session, its window and its input (children of this one, made at first use),
    // and where in the input the named tone was shown.
    session::CSingSession m_sing{m_environment.draw};
    QAction* m_singEntry = nullptr;     // in the system menu, owned by it
    QAction* m_singTestEntry = nullptr; // in the system menu, owned by it
    // What Sing's window shows, as the effects that showed it since the latest tone named.
    session::SingEffects m_singShown;
    bool m_singRowsApart = false;
    QPointer<CSingView> m_singView;
    // Sing does not listen to the trainer's own sounds. The listener asks the gate and the
    // player from its own thread: it goes before them.
    sing::COwnSoundGate m_ownSound;
    // The input device chosen for Sing, empty for the system's default; read from the settings
    // when Sing first opens.
    std::optional<std::string> m_singInput;
    std::unique_ptr<CSingListener> m_singListener;
    double m_singPromptSeconds = 0;

    // Interval drill
    static const std::u16string_view kAllRangeAtStart;
    std::u16string_view m_allRangeText = kAllRangeAtStart;
    CIntervalDrill m_drill;
    QTimer m_cycleTimer;

    // Window
    QIcon m_hIcon;
    QString m_statusText;

    // The recording sets: the one being played, the mix and the question's, and the Sound menu
    // that chooses among them; a child of the window.
    CSoundSetMenu* m_soundSets = nullptr;
    // The octaves the questions are drawn from and what is held out; a child of the window.
    CRegistersMenu* m_registers = nullptr;
    // What the status line last had added to it by NameOctave.
    QString m_octaveNamed;
    // The octave of the question drawn last; none before the first.
    std::optional<int> m_lastQuestionOctave;

    // Controls bound by the data exchange.
    QLineEdit* m_statusEdit = nullptr;
    QLineEdit* m_scoreEdit = nullptr;
    QLineEdit* m_lowerToneBox = nullptr;
    QLineEdit* m_upperToneBox = nullptr;
    QComboBox* m_intervalCombo = nullptr;
    std::array<CColorButton*, kToneCount> m_freqButtons{};
    QPushButton* m_startButton = nullptr;
    QPushButton* m_testButton = nullptr;
    std::array<QCheckBox*, kToneGroupCount> m_toneChecks{};
    QPushButton* m_exitButton = nullptr;
    QPushButton* m_languageButton = nullptr;
    QPushButton* m_aboutButton = nullptr;
    std::array<QLineEdit*, kToneGroupCount> m_toneLabels{};
};
