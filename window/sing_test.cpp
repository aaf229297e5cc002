// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/auris_dlg.h"

#include "ui/sing_view.h"
#include "window/test_presets_menu.h"

#include <QAction>
#include <QMenu>

// "Test yourself: sing the twelve tones" last in the "Test yourself" submenu: Sing's window names
// each tone once, in an order drawn, and shows the result after the last. Its rows are a session
// of their own.
void CAurisDlg::AddSingTestMenu() {
    if (m_testPresets == nullptr) {
        return;
    }
    m_testPresets->Menu()->addSeparator();
    m_singTestEntry = m_testPresets->Menu()->addAction(QString());
    connect(m_singTestEntry, &QAction::triggered, this, [this] { OnSingTestMenu(); });
}

void CAurisDlg::NameSingTestMenu() {
    if (m_singTestEntry != nullptr) {
        m_singTestEntry->setText(tr("Test yourself: sing the twelve tones"));
    }
}

void CAurisDlg::OnSingTestMenu() {
    ShowSingView();
    CarrySing(m_sing.BeginTest());
}

// While the test runs its rows go to a session of their own.
void CAurisDlg::KeepSungRowsApart(bool apart) {
    if (apart == m_singRowsApart) {
        return;
    }
    m_singRowsApart = apart;
    if (apart) {
        m_progress.StartOwnSession();
    } else {
        m_progress.EndOwnSession();
    }
}

void CAurisDlg::ShowSingTestResult(const session::SingTestResult& result, int language) {
    std::vector<QStringList> rows;
    for (const session::sing_effect::ShowVerdict& answer : result.answers) {
        rows.push_back({SungToneName(answer.target, language), SungToneName(answer.sung, language),
                        QString::asprintf("%+.0f", answer.cents)});
    }
    const QLocale locale = LocaleOfLanguage(language);
    m_singView->SetPrompt(tr("Test done"));
    m_singView->ShowTestResult(
        tr("%1 of %2 sung right; %3 cents from the named tones on average.")
            .arg(result.Right())
            .arg(result.answers.size())
            .arg(locale.toString(result.MeanAbsoluteCents().value_or(0), 'f', 1)),
        rows);
}
