// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/progress/trial_csv.h"

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstring>
#include <fstream>
#include <sstream>

namespace progress {

namespace {

// Files of the earlier forms end before the answer window's column, or before the late one.
constexpr std::size_t kLateColumn = 9;
constexpr std::size_t kAnswerWindowColumn = 10;
constexpr std::string_view kHeaderWithoutWindow =
    std::string_view(kCsvHeader).substr(0, std::string_view(kCsvHeader).rfind(','));
constexpr std::string_view kHeaderWithoutLate =
    kHeaderWithoutWindow.substr(0, kHeaderWithoutWindow.rfind(','));

void AppendField(std::string& record, std::string_view field) {
    if (field.find_first_of(",\"\r\n") == std::string_view::npos) {
        record += field;
        return;
    }
    record += '"';
    for (const char c : field) {
        if (c == '"') {
            record += '"';
        }
        record += c;
    }
    record += '"';
}

template <typename Number> std::optional<Number> ParseNumber(std::string_view text) {
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

bool IsUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        int length = 0;
        char32_t code = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2;
            code = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            code = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            code = lead & 0x07;
        } else {
            return false;
        }
        if (i + length > text.size()) {
            return false;
        }
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) {
                return false;
            }
            code = (code << 6) | (next & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
        constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < kSmallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            return false;
        }
        i += static_cast<std::size_t>(length);
    }
    return true;
}

// Splits the text into records of fields by RFC 4180: a quoted field may hold commas, line
// breaks and doubled quotes. Records end with CRLF or LF; the last may end without one.
class CsvReader {
public:
    explicit CsvReader(std::string_view text) : m_text(text) {}

    bool AtEnd() const { return m_position >= m_text.size(); }
    int Line() const { return m_line; }

    // The next record, or a problem. Line() is the record's first line before the call.
    std::variant<std::vector<std::string>, CsvProblem> Next() {
        std::vector<std::string> fields;
        const int firstLine = m_line;
        while (true) {
            std::string field;
            if (Peek() == '"') {
                ++m_position;
                while (true) {
                    if (AtEnd()) {
                        return CsvProblem{firstLine, "a quoted field is not closed"};
                    }
                    const char c = m_text[m_position++];
                    if (c == '"') {
                        if (Peek() != '"') {
                            break;
                        }
                        ++m_position;
                    } else if (c == '\n') {
                        ++m_line;
                    }
                    field += c;
                }
                if (!AtEnd() && Peek() != ',' && Peek() != '\r' && Peek() != '\n') {
                    return CsvProblem{m_line, "text after a closing quote"};
                }
            } else {
                while (!AtEnd() && Peek() != ',' && Peek() != '\r' && Peek() != '\n') {
                    if (Peek() == '"') {
                        return CsvProblem{m_line, "a quote inside a field that is not quoted"};
                    }
                    field += m_text[m_position++];
                }
            }
            fields.push_back(std::move(field));
            if (AtEnd()) {
                return fields;
            }
            const char separator = m_text[m_position++];
            if (separator == ',') {
                continue;
            }
            if (separator == '\r') {
                if (Peek() != '\n') {
                    return CsvProblem{m_line, "a carriage return without a line feed"};
                }
                ++m_position;
            }
            ++m_line;
            return fields;
        }
    }

private:
    char Peek() const { return AtEnd() ? '\0' : m_text[m_position]; }

    std::string_view m_text;
    std::size_t m_position = 0;
    int m_line = 1;
};

std::variant<Trial, std::string> TrialOfFields(const std::vector<std::string>& fields,
                                               std::size_t columnCount) {
    if (fields.size() != columnCount) {
        return std::to_string(fields.size()) + " fields instead of " + std::to_string(columnCount);
    }
    Trial trial;
    const auto time = ParseUtcTime(fields[0]);
    if (!time) {
        return "the time '" + fields[0] + "' is not of the form 2026-12-16T13:28:18.123Z";
    }
    trial.timeMs = *time;
    const auto session = ParseNumber<std::int64_t>(fields[1]);
    const auto attempt = ParseNumber<int>(fields[6]);
    const auto reaction = ParseNumber<std::int64_t>(fields[8]);
    if (!session) {
        return "the session '" + fields[1] + "' is not a number";
    }
    if (!attempt) {
        return "the attempt '" + fields[6] + "' is not a number";
    }
    if (fields[7] != "0" && fields[7] != "1") {
        return "correct is '" + fields[7] + "', not 0 or 1";
    }
    if (!reaction) {
        return "the reaction time '" + fields[8] + "' is not a number";
    }
    const bool hasLate = columnCount > kLateColumn;
    if (hasLate && fields[kLateColumn] != "0" && fields[kLateColumn] != "1") {
        return "late is '" + fields[kLateColumn] + "', not 0 or 1";
    }
    std::optional<std::int64_t> answerWindow = 0;
    if (columnCount > kAnswerWindowColumn) {
        answerWindow = ParseNumber<std::int64_t>(fields[kAnswerWindowColumn]);
        if (!answerWindow) {
            return "the answer window '" + fields[kAnswerWindowColumn] + "' is not a number";
        }
    }
    const auto mode = TrialModeOfWord(fields[3]);
    if (!mode) {
        return "the mode '" + fields[3] + "' is not quiz, course or test";
    }
    const auto target = ToneOfStem(fields[4]);
    if (!target) {
        return "the target '" + fields[4] + "' is not a tone (do1 .. si6)";
    }
    // An empty answer is no tone answered, which TrialProblem allows a late miss only.
    std::optional<Tone> answer;
    if (!fields[5].empty()) {
        answer = ToneOfStem(fields[5]);
        if (!answer) {
            return "the answer '" + fields[5] + "' is not a tone (do1 .. si6)";
        }
    }
    trial.session = *session;
    trial.set = fields[2];
    trial.mode = *mode;
    trial.target = *target;
    trial.answer = answer;
    trial.attempt = *attempt;
    trial.correct = fields[7] == "1";
    trial.reactionMs = *reaction;
    trial.late = hasLate && fields[kLateColumn] == "1";
    trial.answerWindowMs = *answerWindow;
    if (auto problem = TrialProblem(trial)) {
        return std::move(*problem);
    }
    return trial;
}

LogError WriteFailure(const std::string& name) {
    return {name, std::strerror(errno)};
}

} // namespace

std::string FormatUtcTime(std::int64_t timeMs) {
    using namespace std::chrono;
    const sys_time<milliseconds> time{milliseconds{timeMs}};
    const sys_days day = floor<days>(time);
    const year_month_day date{day};
    const hh_mm_ss clock{time - day};
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d.%03dZ", int(date.year()),
                  unsigned(date.month()), unsigned(date.day()), int(clock.hours().count()),
                  int(clock.minutes().count()), int(clock.seconds().count()),
                  int(clock.subseconds().count()));
    return text;
}

std::optional<std::int64_t> ParseUtcTime(std::string_view text) {
    // YYYY-MM-DDThh:mm:ss.sssZ, nothing more or less.
    constexpr std::string_view kPattern = "dddd-dd-ddTdd:dd:dd.dddZ";
    if (text.size() != kPattern.size()) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool digit = text[i] >= '0' && text[i] <= '9';
        if (kPattern[i] == 'd' ? !digit : text[i] != kPattern[i]) {
            return std::nullopt;
        }
    }
    const auto number = [text](std::size_t at, std::size_t length) {
        return *ParseNumber<int>(text.substr(at, length));
    };
    using namespace std::chrono;
    const year_month_day date{year{number(0, 4)}, month{unsigned(number(5, 2))},
                              day{unsigned(number(8, 2))}};
    const int hour = number(11, 2), minute = number(14, 2), second = number(17, 2);
    if (!date.ok() || hour > 23 || minute > 59 || second > 59) {
        return std::nullopt;
    }
    const auto time = sys_days{date} + hours{hour} + minutes{minute} + seconds{second} +
                      milliseconds{number(20, 3)};
    return duration_cast<milliseconds>(time.time_since_epoch()).count();
}

std::string CsvRecord(const Trial& trial) {
    std::string record = FormatUtcTime(trial.timeMs);
    record += ',' + std::to_string(trial.session) + ',';
    AppendField(record, trial.set);
    record += ',';
    record += TrialModeWord(trial.mode);
    record += ',' + ToneStem(trial.target) + ',' + (trial.answer ? ToneStem(*trial.answer) : "") +
              ',' + std::to_string(trial.attempt) + ',' + (trial.correct ? '1' : '0') + ',' +
              std::to_string(trial.reactionMs) + ',' + (trial.late ? '1' : '0') + ',' +
              std::to_string(trial.answerWindowMs) + "\r\n";
    return record;
}

std::variant<std::vector<Trial>, CsvProblem> ParseTrialsCsv(std::string_view text) {
    if (!IsUtf8(text)) {
        // The line of the first byte that breaks UTF-8 would need a second scan; the file as a
        // whole is refused either way.
        return CsvProblem{1, "the file is not UTF-8 text"};
    }
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
        text.remove_prefix(kByteOrderMark.size());
    }
    CsvReader reader(text);
    if (reader.AtEnd()) {
        return CsvProblem{1, "the file is empty: the header line is missing"};
    }
    auto header = reader.Next();
    if (auto* problem = std::get_if<CsvProblem>(&header)) {
        return *problem;
    }
    std::string joined;
    for (const std::string& name : std::get<0>(header)) {
        joined += (joined.empty() ? "" : ",") + name;
    }
    if (joined != kCsvHeader && joined != kHeaderWithoutWindow && joined != kHeaderWithoutLate) {
        return CsvProblem{1, std::string("the header is not ") + kCsvHeader};
    }
    const std::size_t columnCount = std::get<0>(header).size();
    std::vector<Trial> trials;
    while (!reader.AtEnd()) {
        const int line = reader.Line();
        auto record = reader.Next();
        if (auto* problem = std::get_if<CsvProblem>(&record)) {
            return *problem;
        }
        auto trial = TrialOfFields(std::get<0>(record), columnCount);
        if (auto* reason = std::get_if<std::string>(&trial)) {
            return CsvProblem{line, std::move(*reason)};
        }
        trials.push_back(std::move(std::get<Trial>(trial)));
    }
    return trials;
}

Status ExportNoTrialsCsv(std::FILE* out, const std::string& name) {
    const std::string header = std::string(kCsvHeader) + "\r\n";
    if (std::fwrite(header.data(), 1, header.size(), out) != header.size() ||
        std::fflush(out) != 0) {
        return WriteFailure(name);
    }
    return Done{};
}

Status ExportTrialsCsv(TrialLog& log, const Filter& filter, std::FILE* out,
                       const std::string& name) {
    if (const Status header = ExportNoTrialsCsv(out, name); !header) {
        return header;
    }
    bool written = true;
    const Status read = log.ForEach(filter, [&](const Trial& trial) {
        const std::string record = CsvRecord(trial);
        written = std::fwrite(record.data(), 1, record.size(), out) == record.size();
        return written;
    });
    if (!read) {
        return read;
    }
    if (!written || std::fflush(out) != 0) {
        return WriteFailure(name);
    }
    return Done{};
}

Result<ImportCount> ImportTrialsCsv(TrialLog& log, const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return LogError{path, std::strerror(errno)};
    }
    std::ostringstream content;
    content << file.rdbuf();
    if (file.bad()) {
        return LogError{path, std::strerror(errno)};
    }
    auto parsed = ParseTrialsCsv(content.view());
    if (const auto* problem = std::get_if<CsvProblem>(&parsed)) {
        return LogError{path, "line " + std::to_string(problem->line) + ": " + problem->reason};
    }
    return log.Import(std::get<0>(parsed));
}

} // namespace progress
