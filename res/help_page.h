#pragma once

#include <QUrl>

// HTML resource 103: the help page, English, from the program's own resources.
QUrl HelpPageUrl();
