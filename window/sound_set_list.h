// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

#include <filesystem>
#include <vector>

class QListWidget;

// Every recording set in a scrolling list, for when there are more than the Sound menu shows:
// the current one selected; OK or a double click takes the selected one.
class CSoundSetList : public QDialog {
    Q_OBJECT
public:
    CSoundSetList(const std::vector<std::filesystem::path>& sets,
                  const std::filesystem::path& current, QWidget* parent);

    // The set selected; meaningful once the dialog has been accepted.
    std::filesystem::path Chosen() const;

    QListWidget* List() const { return m_list; }

private:
    std::vector<std::filesystem::path> m_sets;
    QListWidget* m_list = nullptr;
};
