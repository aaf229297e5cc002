// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/settings/settings_store.h"

#include <QSettings>

#include <algorithm>

namespace {

// The user's settings, falling back to the machine-wide ones unless told otherwise.
std::unique_ptr<QSettings> UserSettings() {
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                       QString::fromLatin1(kSettingsOrganization),
                                       QString::fromLatin1(kSettingsApplication));
}

} // namespace

CSettingsStore::CSettingsStore() = default;
CSettingsStore::~CSettingsStore() = default;

bool CSettingsStore::OpenKey() {
    std::unique_ptr<QSettings> settings = UserSettings();
    if (!settings->childGroups().contains(QString::fromLatin1(kSettingsGroup))) {
        return false;
    }
    settings->beginGroup(QString::fromLatin1(kSettingsGroup));
    m_settings = std::move(settings);
    return true;
}

namespace {

bool WriteUser(std::string_view name, const QVariant& value) {
    const std::unique_ptr<QSettings> settings = UserSettings();
    settings->setFallbacksEnabled(false);
    settings->beginGroup(QString::fromLatin1(kSettingsGroup));
    settings->setValue(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())), value);
    settings->endGroup();
    settings->sync();
    return settings->status() == QSettings::NoError;
}

} // namespace

// As bytes, so that a file name that is not UTF-8 comes back as it was.
bool CSettingsStore::WriteUserValue(std::string_view name, const std::string& value) {
    return WriteUser(name, QByteArray::fromStdString(value));
}

bool CSettingsStore::WriteUserText(std::string_view name, std::string_view text) {
    return WriteUser(name, QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())));
}

std::string CSettingsStore::UserFileName() {
    return UserSettings()->fileName().toStdString();
}

std::optional<std::string> CSettingsStore::QueryValue(std::string_view name,
                                                      std::size_t bufferSize) {
    if (!m_settings) {
        return std::nullopt;
    }
    const QVariant value =
        m_settings->value(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
    std::string text;
    if (value.typeId() == QMetaType::QByteArray) {
        // Written by this program: read back whatever its length.
        text = value.toByteArray().toStdString();
    } else if (value.typeId() == QMetaType::QString) {
        text = value.toString().toStdString();
        if (text.size() + 1 > bufferSize) {
            return std::nullopt;
        }
    } else {
        return std::nullopt;
    }
    // The value is text up to its first zero byte, as a zero-terminated buffer would hold it.
    text.resize(std::min(text.size(), text.find('\0')));
    return text;
}
