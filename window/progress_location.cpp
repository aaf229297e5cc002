// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/progress_location.h"

#include "platform/settings/settings_store.h"

#include <QStandardPaths>
#include <QString>

std::string ProgressLogPath() {
    // The folder QStandardPaths::AppDataLocation gives for our organisation and application
    // names, built from them directly so that the answer does not hang on names set elsewhere.
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation).toStdString() +
           "/" + kSettingsOrganization + "/" + kSettingsApplication + "/progress.sqlite";
}
