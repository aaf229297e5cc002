// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

#include <functional>

class QListWidget;

// The choice of the tone a new course starts from, asked when the course is turned on: a
// titled window that says what the choice is for, the twelve tones with the current start
// selected. OK (or a double click) hands the tone to `chosen`; Cancel keeps the start.
class CCourseStartDlg : public QDialog {
    Q_OBJECT
public:
    CCourseStartDlg(int language, int current, std::function<void(int group)> chosen,
                    QWidget* parent);

    QListWidget* Tones() const { return m_tones; }

private:
    QListWidget* m_tones;
};
