// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/auris_dlg.h"

#include "platform/dialog/message_box.h"
#include "platform/settings/settings_store.h"
#include "platform/sound/default_sound_devices.h"
#include "res/main_window_template.h"
#include "res/program_icon.h"
#include "res/program_strings.h"
#include "res/resource_ids.h"
#include "ui/about_dlg.h"
#include "ui/color_button.h"
#include "ui/help_html_dlg.h"
#include "wave/wave_reader.h"
#include "window/answer_keys.h"
#include "window/assessment_noise.h"
#include "window/control_ids.h"
#include "window/course_reader.h"
#include "window/sing_listener.h"
#include "window/sound_set_menu.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

#include <climits>
#include <cstdint>
#include <utility>

namespace {

// The longest folder read from the settings: the longest path the system takes, with room for a
// terminating zero as the settings store counts it (a longer value is refused, not cut).
constexpr std::size_t kWaveFolderBufferSize = PATH_MAX;

} // namespace

// The routing table: one fixed entry per control id and event, each of the 72 frequency
// buttons with its own entry carrying its tone index.
struct CAurisDlg::Routes {
    using Route = CommandRoute<CAurisDlg>;

    template <int Index> static void OnFrequency(CAurisDlg& dlg) { dlg.OnFrequencyButton(Index); }

    template <std::size_t... Index>
    static constexpr std::array<Route, kToneCount> FrequencyRoutes(std::index_sequence<Index...>) {
        return {{{kFrequencyButtons[Index].id, ControlEvent::Clicked, &OnFrequency<Index>}...}};
    }

    static const std::array<Route, 14> kControlRoutes;
    static const std::array<Route, kToneCount> kFrequencyRoutes;
};

const std::array<CAurisDlg::Routes::Route, 14> CAurisDlg::Routes::kControlRoutes{{
    {kIdStartButton, ControlEvent::Clicked, [](CAurisDlg& dlg) { dlg.OnStart(); }},
    {kIdStatusLine, ControlEvent::Changed, [](CAurisDlg& dlg) { dlg.OnStatusChange(); }},
    {kIdTestButton, ControlEvent::Clicked, [](CAurisDlg& dlg) { dlg.OnTest(); }},
    {kIdRange2Button, ControlEvent::Clicked, [](CAurisDlg& dlg) { dlg.OnRange(2); }},
    {kIdRange2Button + 1, ControlEvent::Clicked, [](CAurisDlg& dlg) { dlg.OnRange(3); }},
    {kIdRange2Button + 2, ControlEvent::Clicked, [](CAurisDlg& dlg) { dlg.OnRange(4); }},
    {kIdRange2Button + 3, ControlEvent::Clicked, [](CAurisDlg& dlg) { dlg.OnRange(5); }},
    {kIdRange2Button + 4, ControlEvent::Clicked, [](CAurisDlg& dlg) { dlg.OnRange(6); }},
    {kIdAllFrequenciesButton, ControlEvent::Clicked,
     [](CAurisDlg& dlg) { dlg.OnAllFrequencies(); }},
    {kIdIntervalCombo, ControlEvent::SelectionChanged,
     [](CAurisDlg& dlg) { dlg.OnIntervalChange(); }},
    {kIdCycleButton, ControlEvent::Clicked, [](CAurisDlg& dlg) { dlg.OnCycle(); }},
    {kIdLanguageButton, ControlEvent::Clicked, [](CAurisDlg& dlg) { dlg.OnLanguage(); }},
    {kIdAboutButton, ControlEvent::Clicked, [](CAurisDlg& dlg) { dlg.OnAboutButton(); }},
    {kIdHelpButton, ControlEvent::Clicked, [](CAurisDlg& dlg) { dlg.OnHelpButton(); }},
}};

const std::array<CAurisDlg::Routes::Route, kToneCount> CAurisDlg::Routes::kFrequencyRoutes =
    FrequencyRoutes(std::make_index_sequence<kToneCount>{});

CAurisDlg::CAurisDlg(QuizEnvironment environment)
    : CAurisDlg(MakeDefaultSoundOutput(), std::move(environment)) {}

CAurisDlg::CAurisDlg(std::shared_ptr<CSoundOutput> output, QuizEnvironment environment)
    : CDialog(kMainWindowTemplate), m_environment(std::move(environment)),
      m_playThread(std::move(output),
                   [this](const PlayReport& report) {
                       // Told on a sound thread; handled on the window's.
                       QMetaObject::invokeMethod(
                           this, [this, report] { OnPlayReport(report); }, Qt::QueuedConnection);
                   }),
      m_session(m_environment.draw), m_drill(m_environment.draw), m_hIcon(LoadProgramIcon()) {
    for (int timer = 0; timer < session::kTimerCount; ++timer) {
        m_sessionTimers[timer].setSingleShot(true);
        connect(&m_sessionTimers[timer], &QTimer::timeout, this,
                [this, timer] { OnSessionTimer(static_cast<session::Timer>(timer)); });
    }
    m_cycleTimer.setSingleShot(true);
    connect(&m_cycleTimer, &QTimer::timeout, this, [this] { RunCycleTurn(); });
    m_soundSets = new CSoundSetMenu(*this, m_environment.draw,
                                    {[this](const QString& text) { ShowMessageBox(this, text); },
                                     [this] { return Message(MsgSoundNotSwitched); },
                                     [this] { return Message(MsgSoundNotSaved); }});
    m_courseReader = std::make_unique<CCourseReader>(this, m_environment.courseReadingBegins);
    if (m_environment.progressPatience) {
        m_progress.SetPatience(*m_environment.progressPatience);
    }
    // A trainer killed during "Test yourself" leaves its noise behind.
    RemoveStaleNoiseFolders(QDir::tempPath().toStdString());
}

CAurisDlg::~CAurisDlg() {
    m_courseReader.reset();
    for (QTimer& timer : m_sessionTimers) {
        timer.stop();
    }
    m_cycleTimer.stop();
    m_progress.StopNotices();
    // Every answer taken is written before the sound goes: a play waiting for one would
    // otherwise hold the sound thread past its bounded shutdown, and a process that leaves it
    // behind ends without writing.
    m_progress.Flush(std::chrono::steady_clock::now() + kRowPatience);
    ShutdownPlaying();
}

QWidget* CAurisDlg::CreateOwnerDrawButton(const DialogControl&, QWidget* parent) {
    return new CColorButton(parent);
}

void CAurisDlg::DoDataExchange(bool saveAndValidate) {
    CDialog::DoDataExchange(saveAndValidate);
    if (saveAndValidate) {
        m_statusText = m_statusEdit->text();
        return;
    }
    BindControl(kIdStatusLine, m_statusEdit);
    m_statusEdit->setText(m_statusText);
    BindControl(kIdScoreBox, m_scoreEdit);
    BindControl(kIdLowerToneBox, m_lowerToneBox);
    BindControl(kIdUpperToneBox, m_upperToneBox);
    BindControl(kIdIntervalCombo, m_intervalCombo);
    for (int index = 0; index < kToneCount; ++index) {
        BindControl(kFrequencyButtons[index].id, m_freqButtons[index]);
    }
    BindControl(kIdStartButton, m_startButton);
    BindControl(kIdTestButton, m_testButton);
    for (int group = 0; group < kToneGroupCount; ++group) {
        BindControl(kToneGroups[group].checkBoxId, m_toneChecks[group]);
        BindControl(kToneGroups[group].labelBoxId, m_toneLabels[group]);
    }
    BindControl(kIdOk, m_exitButton);
    BindControl(kIdLanguageButton, m_languageButton);
    BindControl(kIdAboutButton, m_aboutButton);
}

bool CAurisDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    AddAnswerTimeMenu();
    AddSoundMenu();
    AddRegistersMenu();
    AddProgressMenu();
    AddLoudnessMenu();
    AddMidiMenu();
    AddCourseMenu();
    AddSelfTestMenu();
    AddSingTestMenu();
    AddSingMenu();
    AddAboutToSystemMenu();
    AddMenuButton();
    MarkRangeButtons();
    setWindowIcon(m_hIcon);
    m_language = StartLanguage();
    ApplyLanguage(m_language);
    ReadWaveFolder();
    m_soundSets->ReadMix();
    FillIntervalList();
    ShowScore();
    SayPressStart();
    ShowIntervalTones();
    ColourFrequencyButtons();
    ResumeCourse();
    m_answerKeys = new CAnswerKeys(
        {this, m_statusEdit, m_freqButtons, m_startButton, [this] { OnReplay(); }}, this);
    return true;
}

bool CAurisDlg::OnCommand(int id, ControlEvent event) {
    // Exit and Escape end the run at once, the question's tone left unplayed.
    if (id == kIdOk || id == kIdCancel) {
        Carry(m_session.Close());
    }
    if (DispatchCommand<CAurisDlg>(Routes::kControlRoutes, *this, id, event) ||
        DispatchCommand<CAurisDlg>(Routes::kFrequencyRoutes, *this, id, event)) {
        return true;
    }
    return CDialog::OnCommand(id, event);
}

void CAurisDlg::AddAboutToSystemMenu() {
    QMenu* systemMenu = GetSystemMenu();
    if (systemMenu == nullptr || kAboutMenuText.empty()) {
        return;
    }
    systemMenu->addSeparator();
    QAction* about =
        systemMenu->addAction(QString::fromUtf16(kAboutMenuText.data(), kAboutMenuText.size()));
    about->setData(kIdmAboutBox);
}

void CAurisDlg::OnSysCommand(unsigned commandId) {
    if ((commandId & 0xFFF0u) == kIdmAboutBox) {
        CAboutDlg about;
        about.DoModal();
        return;
    }
    CDialog::OnSysCommand(commandId);
}

// A failure shows the wave-file message: once when the group is missing (and again for the
// value that then cannot be read), once when the value is missing or longer than a path can be,
// saying which. The folder stays empty after a failed read. The process's current folder is
// never changed: a relative value is resolved against it once, here.
void CAurisDlg::ReadWaveFolder() {
    CSettingsStore settings;
    const std::string file = CSettingsStore::UserFileName();
    if (!settings.OpenKey()) {
        ShowWaveFileError({file, tr("no [Settings] group").toStdString()});
    }
    const std::optional<std::string> folder =
        settings.QueryValue(kWaveFolderValueName, kWaveFolderBufferSize);
    if (folder) {
        m_soundSets->UseSetting(*folder);
        return;
    }
    // Read again without a limit only to tell the user which it is.
    if (const auto whole = settings.QueryValue(kWaveFolderValueName, SIZE_MAX)) {
        ShowWaveFileError(
            {file, tr("the Path in the [Settings] group is %1 bytes long, longer than the %2 "
                      "bytes a path can have on this system")
                       .arg(whole->size())
                       .arg(kWaveFolderBufferSize - 1)
                       .toStdString()});
    } else {
        ShowWaveFileError(
            {file, tr("no folder of sounds: no Path in the [Settings] group").toStdString()});
    }
}

void CAurisDlg::ColourFrequencyButtons() {
    for (int index = 0; index < kToneCount; ++index) {
        const ButtonColors colors = FrequencyButtonColors(index);
        m_freqButtons[index]->SetColor(colors.text, colors.face);
    }
}

void CAurisDlg::OnAboutButton() {
    CAboutDlg about;
    about.DoModal();
}

void CAurisDlg::OnHelpButton() {
    CHelpHtmlDlg help;
    help.DoModal();
}
