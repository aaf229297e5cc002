// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/progress/trial_csv.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace progress {

namespace {

// The pause between two pieces of an import, in which a trainer waiting for the lock (retrying
// every millisecond) takes it.
constexpr std::chrono::milliseconds kPieceGap{5};

// Files of the earlier forms end before the preset's column, before the octave's, before the
// answer window's, or before the late one.
constexpr std::size_t kLateColumn = 9;
// These indexes count from 0 and must match the order in which CsvRecord writes its fields. A file
// has a column when its column count is greater than the index.
constexpr std::size_t kAnswerWindowColumn = 10;
constexpr std::size_t kOctaveColumn = 11;
constexpr std::size_t kTimbreColumn = 12;
constexpr std::size_t kCentsColumn = 13;
constexpr std::size_t kPresetColumn = 14;
constexpr std::size_t kLevelColumn = 15;
// Cuts off the preset and the level together, which leaves 14 columns. Each shorter header is
// derived from the next longer one, so a renamed column changes in all of them at once.
constexpr std::string_view kHeaderWithoutPreset =
    std::string_view(kCsvHeader).substr(0, std::string_view(kCsvHeader).find(",preset"));
// Octave, timbre and cents go in one cut, leaving 11 columns. An accepted file therefore has all
// three or none, which TrialOfFields relies on.
constexpr std::string_view kHeaderWithoutOctave =
    kHeaderWithoutPreset.substr(0, kHeaderWithoutPreset.find(",octave"));
// Searching for the last comma drops just the final name, here the answer window, and leaves 10
// columns; the next cut leaves 9.
constexpr std::string_view kHeaderWithoutWindow =
    kHeaderWithoutOctave.substr(0, kHeaderWithoutOctave.rfind(','));
constexpr std::string_view kHeaderWithoutLate =
    kHeaderWithoutWindow.substr(0, kHeaderWithoutWindow.rfind(','));

// Quotes a field only when it holds a comma, a quote or a line break, and doubles the quotes
// inside: a"b becomes "a""b". CsvReader::Next undoes this.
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

// The first characters that make a spreadsheet read a field as a formula, and the apostrophe
// that a spreadsheet shows a field after, which guards them.
constexpr std::string_view kGuarded = "=+-@\t\r'";

// Only the first character counts: "a=b" needs no guard, "=b" does, and an empty field never does.
bool NeedsFormulaGuard(std::string_view field) {
    return !field.empty() && kGuarded.find(field.front()) != std::string_view::npos;
}

// Since the apostrophe is itself in the guarded set, a text that begins with one gets a second.
// Without that, the text '=x would come back from a file as =x.
std::string WithFormulaGuard(std::string_view field) {
    return NeedsFormulaGuard(field) ? "'" + std::string(field) : std::string(field);
}

// Takes off one apostrophe, and only where WithFormulaGuard would have put it: '=x becomes =x,
// while 'abc and a lone apostrophe stay as they are.
std::string WithoutFormulaGuard(std::string_view field) {
    if (field.size() > 1 && field.front() == '\'' && NeedsFormulaGuard(field.substr(1))) {
        field.remove_prefix(1);
    }
    return std::string(field);
}

// Accepts a text only if the number takes up all of it: "12x", " 12", "+12" and an empty text give
// nullopt, and so does a value too large for the type. For a double, from_chars also reads "nan"
// and "inf"; the range tests in TrialProblem turn those away.
template <typename Number> std::optional<Number> ParseNumber(std::string_view text) {
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// Decodes each sequence to its code point, because the bit patterns of the bytes alone do not show
// whether the form is a permitted one.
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
            // A continuation byte (0x80 to 0xBF) in the lead position ends up here, as do 0xF8 and
            // above.
            return false;
        }
        // The sequence is cut off by the end of the text; without this test the loop below would
        // read past it.
        if (i + length > text.size()) {
            return false;
        }
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) {
                return false;
            }
            // Each continuation byte adds six bits: E2 82 AC starts with 2, becomes 0x82 and then
            // 0x20AC.
            code = (code << 6) | (next & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
        constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
        // The table is indexed by sequence length and holds the smallest code that needs that
        // length. C0 80 decodes to 0 in two bytes, below 0x80, and is refused.
        if (code < kSmallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            return false;
        }
        i += static_cast<std::size_t>(length);
    }
    return true;
}

// Where the CSV text comes from: fills the buffer and gives the bytes it put there, 0 at the end
// (or on a failure, which the source keeps for its caller to see).
using ReadBytes = std::function<std::size_t(char* buffer, std::size_t size)>;

// A record's fields beyond this many, and a field beyond this length, cannot be a row: they are
// refused rather than held, so that no file makes a record take unbounded memory.
constexpr std::size_t kMostFields = 64;
// The length is tested after each byte is added, so a field of exactly 65536 bytes passes and the
// next byte is refused.
constexpr std::size_t kLongestField = 65536;

// Splits the text into records of fields by RFC 4180: a quoted field may hold commas, line
// breaks and doubled quotes. Records end with CRLF or LF; the last may end without one. The text
// is read a buffer at a time.
class CsvReader {
public:
    explicit CsvReader(ReadBytes read) : m_read(std::move(read)) {}

    // Not a plain query: it may call the source and replace the buffer, so no pointer into
    // m_buffer may be kept across it.
    bool AtEnd() { return !Fill(); }
    int Line() const { return m_line; }

    // The next record, or a problem. Line() is the record's first line before the call.
    std::variant<std::vector<std::string>, CsvProblem> Next() {
        // Each turn of the outer loop reads one field. Callers test AtEnd first, since at the end
        // of the text this would return a record with one empty field. After a problem the
        // position is in the middle of a record, so reading must not go on. A blank line also
        // gives one empty field, which the column count then refuses.
        std::vector<std::string> fields;
        const int firstLine = m_line;
        std::size_t fieldCount = 0;
        while (true) {
            std::string field;
            // A quoted field can span lines, so the line where this field starts may lie after the
            // record's first line; each problem reports the one that helps to find it.
            const int fieldLine = m_line;
            if (Peek() == '"') {
                ++m_position;
                while (true) {
                    if (AtEnd()) {
                        return CsvProblem{firstLine, "a quoted field is not closed"};
                    }
                    const char c = m_buffer[m_position++];
                    if (c == '"') {
                        // A second quote right after the first stands for one quote in the text,
                        // and falls through to be added below. Peek refills the buffer if needed,
                        // so a pair split between two buffers is still seen as a pair.
                        if (Peek() != '"') {
                            break;
                        }
                        ++m_position;
                    } else if (c == '\n') {
                        // Counting line feeds alone makes a CRLF inside quotes one line.
                        ++m_line;
                    }
                    field += c;
                    if (field.size() > kLongestField) {
                        return CsvProblem{fieldLine, TooLong()};
                    }
                }
                // Only a separator or the end may follow the closing quote, so "ab"c is refused
                // rather than joined into abc.
                if (!AtEnd() && Peek() != ',' && Peek() != '\r' && Peek() != '\n') {
                    return CsvProblem{m_line, "text after a closing quote"};
                }
            } else {
                // Peek gives '\0' both at the end and for a NUL byte in the text, so AtEnd has to
                // be asked as well.
                while (!AtEnd() && Peek() != ',' && Peek() != '\r' && Peek() != '\n') {
                    if (Peek() == '"') {
                        return CsvProblem{m_line, "a quote inside a field that is not quoted"};
                    }
                    field += m_buffer[m_position++];
                    if (field.size() > kLongestField) {
                        return CsvProblem{fieldLine, TooLong()};
                    }
                }
            }
            if (!IsUtf8(field)) {
                return CsvProblem{fieldLine, "the text is not UTF-8"};
            }
            if (++fieldCount > kMostFields) {
                return CsvProblem{firstLine,
                                  "more than " + std::to_string(kMostFields) + " fields"};
            }
            fields.push_back(std::move(field));
            // This comes after the field is stored, so a text that ends in a comma still gets its
            // last, empty field.
            if (AtEnd()) {
                return fields;
            }
            const char separator = m_buffer[m_position++];
            if (separator == ',') {
                continue;
            }
            if (separator == '\r') {
                // The line feed may lie in the next buffer; Peek fetches it.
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
    static std::string TooLong() {
        return "a field is longer than " + std::to_string(kLongestField) + " bytes";
    }

    // True while a byte is there to read, reading the next buffer when this one is used up.
    bool Fill() {
        // The buffer is refilled only once all its bytes are used, so unread text is never
        // overwritten.
        if (m_position < m_size) {
            return true;
        }
        // The end is remembered: once the source has returned 0 it is not asked again, however
        // often AtEnd or Peek is called.
        if (m_ended) {
            return false;
        }
        m_size = m_read(m_buffer.data(), m_buffer.size());
        m_position = 0;
        m_ended = m_size == 0;
        return !m_ended;
    }

    char Peek() { return Fill() ? m_buffer[m_position] : '\0'; }

    ReadBytes m_read;
    std::array<char, 65536> m_buffer{};
    std::size_t m_size = 0;
    std::size_t m_position = 0;
    bool m_ended = false;
    int m_line = 1;
};

// Builds a Trial from the text of one record, or says why it cannot. columnCount comes from the
// header and decides which columns exist; those an earlier form lacks keep their defaults. The
// syntax of the fields is checked here, while ranges and combinations are left to TrialProblem.
std::variant<Trial, std::string> TrialOfFields(const std::vector<std::string>& fields,
                                               std::size_t columnCount) {
    // From here on each index below columnCount exists. Columns 0 to 8 are in all the accepted
    // headers, so they are read without a further test.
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
    // Starts at 0 and not at nullopt, because it is dereferenced below even when the file has no
    // such column; 0 stands for no answer window.
    std::optional<std::int64_t> answerWindow = 0;
    if (columnCount > kAnswerWindowColumn) {
        answerWindow = ParseNumber<std::int64_t>(fields[kAnswerWindowColumn]);
        if (!answerWindow) {
            return "the answer window '" + fields[kAnswerWindowColumn] + "' is not a number";
        }
    }
    int octave = kCatalogueOctave;
    std::optional<double> cents;
    // This one test covers the cents column too, as the accepted headers have octave, timbre and
    // cents together.
    if (columnCount > kOctaveColumn) {
        const auto readOctave = ParseNumber<int>(fields[kOctaveColumn]);
        if (!readOctave) {
            return "the octave '" + fields[kOctaveColumn] + "' is not a number";
        }
        octave = *readOctave;
        // An empty field means no cents, which is not the same as an error of 0 cents.
        if (!fields[kCentsColumn].empty()) {
            cents = ParseNumber<double>(fields[kCentsColumn]);
            if (!cents) {
                return "the cents '" + fields[kCentsColumn] + "' are not a number";
            }
        }
    }
    std::optional<double> levelDb;
    if (columnCount > kLevelColumn && !fields[kLevelColumn].empty()) {
        levelDb = ParseNumber<double>(fields[kLevelColumn]);
        if (!levelDb) {
            return "the level '" + fields[kLevelColumn] + "' is not a number";
        }
    }
    const auto mode = TrialModeOfWord(fields[3]);
    if (!mode) {
        return "the mode '" + fields[3] + "' is not quiz, course, test or sing";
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
    // The guard comes off before TrialProblem runs, so its length and character rules apply to the
    // bare text.
    trial.set = WithoutFormulaGuard(fields[2]);
    trial.mode = *mode;
    trial.target = *target;
    trial.answer = answer;
    trial.attempt = *attempt;
    trial.correct = fields[7] == "1";
    trial.reactionMs = *reaction;
    trial.late = hasLate && fields[kLateColumn] == "1";
    trial.answerWindowMs = *answerWindow;
    trial.octave = octave;
    if (columnCount > kTimbreColumn) {
        trial.timbre = WithoutFormulaGuard(fields[kTimbreColumn]);
    }
    trial.cents = cents;
    if (columnCount > kPresetColumn) {
        trial.preset = WithoutFormulaGuard(fields[kPresetColumn]);
    }
    trial.levelDb = levelDb;
    // Applies the same bounds as for any other row, so text that parses well but holds an
    // impossible value, such as attempt 0, is still refused.
    if (auto problem = TrialProblem(trial)) {
        return std::move(*problem);
    }
    return trial;
}

LogError WriteFailure(const std::string& name) {
    return {name, std::strerror(errno)};
}

} // namespace

// Gives a fixed 24 characters for years 0 to 9999, the form that ParseUtcTime reads back to the
// same millisecond.
std::string FormatUtcTime(std::int64_t timeMs) {
    using namespace std::chrono;
    const sys_time<milliseconds> time{milliseconds{timeMs}};
    // floor, unlike a cast, rounds down for moments before 1970: -1 ms falls on day -1 with
    // 86399999 ms left, which prints as 1969-12-31T23:59:59.999Z. The time of day is thus never
    // negative.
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
        // A 'd' in the pattern asks for a digit; any other character must match exactly.
        if (kPattern[i] == 'd' ? !digit : text[i] != kPattern[i]) {
            return std::nullopt;
        }
    }
    // The result can be dereferenced unchecked because the loop above has made sure that these
    // places hold digits, at most four of them.
    const auto number = [text](std::size_t at, std::size_t length) {
        return *ParseNumber<int>(text.substr(at, length));
    };
    using namespace std::chrono;
    const year_month_day date{year{number(0, 4)}, month{unsigned(number(5, 2))},
                              day{unsigned(number(8, 2))}};
    const int hour = number(11, 2), minute = number(14, 2), second = number(17, 2);
    // The pattern lets impossible values such as month 13 through. date.ok() knows month lengths
    // and leap years, so 2023-02-29 is refused; a leap second written as 60 is refused too.
    if (!date.ok() || hour > 23 || minute > 59 || second > 59) {
        return std::nullopt;
    }
    const auto time = sys_days{date} + hours{hour} + minutes{minute} + seconds{second} +
                      milliseconds{number(20, 3)};
    return duration_cast<milliseconds>(time.time_since_epoch()).count();
}

// Writes the columns in the order that kCsvHeader names and TrialOfFields reads, so a change to
// one needs the same change in the others. Optional values that are absent become empty fields.
std::string CsvRecord(const Trial& trial) {
    std::string record = FormatUtcTime(trial.timeMs);
    record += ',' + std::to_string(trial.session) + ',';
    // The guard goes on before the quoting, so that it ends up inside the quotes and is part of
    // the field when read back.
    AppendField(record, WithFormulaGuard(trial.set));
    record += ',';
    record += TrialModeWord(trial.mode);
    record += ',' + ToneStem(trial.target) + ',' + (trial.answer ? ToneStem(*trial.answer) : "") +
              ',' + std::to_string(trial.attempt) + ',' + (trial.correct ? '1' : '0') + ',' +
              std::to_string(trial.reactionMs) + ',' + (trial.late ? '1' : '0') + ',' +
              std::to_string(trial.answerWindowMs) + ',' + std::to_string(trial.octave) + ',';
    AppendField(record, WithFormulaGuard(trial.timbre));
    record += ',';
    // Numbers get no formula guard although a negative one starts with '-': ParseNumber would
    // refuse the apostrophe.
    if (trial.cents) {
        // The shortest form that reads back as the same number.
        std::array<char, 32> text{};
        // to_chars ignores the locale, so the decimal sign is always a point and cannot be taken
        // for a separator. The shortest form of a double has at most 24 characters and fits the
        // array.
        const auto end = std::to_chars(text.data(), text.data() + text.size(), *trial.cents).ptr;
        record.append(text.data(), end);
    }
    record += ',';
    AppendField(record, WithFormulaGuard(trial.preset));
    record += ',';
    if (trial.levelDb) {
        std::array<char, 32> text{};
        const auto end = std::to_chars(text.data(), text.data() + text.size(), *trial.levelDb).ptr;
        record.append(text.data(), end);
    }
    record += "\r\n";
    return record;
}

namespace {

// Reads the header and every row, handing each row to take; the first problem ends the reading.
std::optional<CsvProblem> ReadTrials(ReadBytes read, const std::function<void(Trial&&)>& take) {
    CsvReader reader(std::move(read));
    if (reader.AtEnd()) {
        return CsvProblem{1, "the file is empty: the header line is missing"};
    }
    auto header = reader.Next();
    if (auto* problem = std::get_if<CsvProblem>(&header)) {
        return *problem;
    }
    std::vector<std::string>& names = std::get<0>(header);
    // Some spreadsheets put this mark before the text. It would otherwise count as part of the
    // first column's name and make the header fail. Next returns at least one field, so front()
    // exists.
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (names.front().starts_with(kByteOrderMark)) {
        names.front().erase(0, kByteOrderMark.size());
    }
    std::string joined;
    // The names are compared after the fields are split, so a header whose names are in quotes
    // matches as well.
    for (const std::string& name : names) {
        joined += (joined.empty() ? "" : ",") + name;
    }
    // The full header or one of the four shorter ones must match exactly, in spelling and order;
    // this is what lets columnCount alone tell the forms apart.
    if (joined != kCsvHeader && joined != kHeaderWithoutPreset && joined != kHeaderWithoutOctave &&
        joined != kHeaderWithoutWindow && joined != kHeaderWithoutLate) {
        return CsvProblem{1, std::string("the header is not ") + kCsvHeader};
    }
    const std::size_t columnCount = names.size();
    while (!reader.AtEnd()) {
        // Taken before Next, which moves the line on past the record.
        const int line = reader.Line();
        auto record = reader.Next();
        if (auto* problem = std::get_if<CsvProblem>(&record)) {
            return *problem;
        }
        auto trial = TrialOfFields(std::get<0>(record), columnCount);
        if (auto* reason = std::get_if<std::string>(&trial)) {
            return CsvProblem{line, std::move(*reason)};
        }
        // Rows are handed on as they are read, so take may already have had many when a later row
        // turns out to be bad. A caller that wants all or nothing has to see to it itself.
        take(std::move(std::get<Trial>(trial)));
    }
    return std::nullopt;
}

std::string RowsWritten(std::int64_t rows) {
    return " (" + std::to_string(rows) + (rows == 1 ? " row" : " rows") + " written before it)";
}

// The rows (the header alone without a log) to out; rows counts those written, whatever the end.
Status WriteTrialsCsv(TrialLog* log, const Filter& filter, std::FILE* out, const std::string& name,
                      std::int64_t& rows) {
    rows = 0;
    const std::string header = std::string(kCsvHeader) + "\r\n";
    if (std::fwrite(header.data(), 1, header.size(), out) != header.size()) {
        return WriteFailure(name);
    }
    if (log) {
        bool written = true;
        // Returning false from the callback ends the walk through the log at the first failed
        // write; written then tells this case from a full walk.
        const Status read = log->ForEach(filter, [&](const Trial& trial) {
            const std::string record = CsvRecord(trial);
            written = std::fwrite(record.data(), 1, record.size(), out) == record.size();
            rows += written ? 1 : 0;
            return written;
        });
        if (!read) {
            return read;
        }
        if (!written) {
            return WriteFailure(name);
        }
    }
    // Rows may still sit in the stream's buffer, so a full disk can show itself only here.
    if (std::fflush(out) != 0) {
        return WriteFailure(name);
    }
    return Done{};
}

// The whole of in, when it cannot be read again from its start (a pipe), copied to a temporary
// file that goes when it is closed.
Result<std::FILE*> Rewindable(std::FILE* in, const std::string& name) {
    // Moving by nothing changes no position but fails on a stream that cannot seek, which makes it
    // a test for pipes. If the result is not in itself, the caller has to close it.
    if (std::fseek(in, 0, SEEK_CUR) == 0) {
        return in;
    }
    std::FILE* copy = std::tmpfile();
    if (!copy) {
        return LogError{name, std::string("cannot make a temporary copy: ") + std::strerror(errno)};
    }
    std::array<char, 65536> buffer{};
    // fread gives 0 both at the end and on an error; ferror after the loop tells them apart.
    while (const std::size_t size = std::fread(buffer.data(), 1, buffer.size(), in)) {
        if (std::fwrite(buffer.data(), 1, size, copy) != size) {
            // The message is made before fclose, which could change errno.
            const LogError failure{name, std::string("cannot make a temporary copy: ") +
                                             std::strerror(errno)};
            std::fclose(copy);
            return failure;
        }
    }
    // The copy must be flushed and set back to its start, or the reading would begin at its end
    // and find nothing.
    if (std::ferror(in) || std::fflush(copy) != 0 || std::fseek(copy, 0, SEEK_SET) != 0) {
        const LogError failure{name, std::strerror(errno)};
        std::fclose(copy);
        return failure;
    }
    return copy;
}

std::string KeptBeforeIt(const ImportCount& count) {
    return count.added == 0 ? std::string()
                            : "; the " + std::to_string(count.added) +
                                  " answers added before it stay in the log";
}

// The two readings of a rewindable file: a check of every row, then the rows added in pieces.
Result<ImportCount> ImportRewindable(TrialLog& log, std::FILE* in, const std::string& name,
                                     const ImportControl& control) {
    // Serves only for reporting progress. If it cannot be found it stays 0, and the import goes
    // on.
    std::int64_t size = 0;
    if (std::fseek(in, 0, SEEK_END) == 0) {
        size = std::max<std::int64_t>(0, std::ftell(in));
    }
    if (std::fseek(in, 0, SEEK_SET) != 0) {
        return LogError{name, std::strerror(errno)};
    }
    std::int64_t done = 0;
    bool cancelled = false;
    int readError = 0;
    ImportCount count;
    // The source for both readings. After a cancel or a read error it returns 0, which the reader
    // takes for the end of the text; the flags have to be looked at afterwards to know why the
    // reading ended.
    const auto read = [&](char* buffer, std::size_t capacity) -> std::size_t {
        if (cancelled || readError) {
            return 0;
        }
        const std::size_t got = std::fread(buffer, 1, capacity, in);
        if (got == 0 && std::ferror(in)) {
            // Kept at once, as later calls may change errno before it is reported.
            readError = errno;
        }
        done += static_cast<std::int64_t>(got);
        // The total is twice the file's size because the file is read twice: with 1000 bytes the
        // check runs up to 1000 of 2000 and the adding from there to 2000.
        if (control.progress && !control.progress(done, 2 * size, count)) {
            cancelled = true;
        }
        return got;
    };
    const auto problemError = [&](const CsvProblem& problem, const ImportCount& count) {
        return LogError{name, "line " + std::to_string(problem.line) + ": " + problem.reason +
                                  KeptBeforeIt(count)};
    };

    // The rows are dropped here: this reading only looks for problems, so a file with a bad row is
    // refused before anything is added to the log.
    const auto checked = ReadTrials(read, [](Trial&&) {});
    // These two tests come before the one for a problem: a reading cut short can leave half a
    // record, and the reader would then report a fault that the file does not have.
    if (readError) {
        return LogError{name, std::strerror(readError)};
    }
    if (cancelled) {
        return ImportCount{.cancelled = true};
    }
    if (checked) {
        return problemError(*checked, {});
    }

    // Seeking also clears the end-of-file state left by the first reading.
    if (std::fseek(in, 0, SEEK_SET) != 0) {
        return LogError{name, std::strerror(errno)};
    }
    done = size;
    std::vector<Trial> piece;
    std::optional<LogError> failure;
    // Adds the collected rows and empties the piece. It does nothing after a failure or without
    // rows, so the last call below needs no test of its own.
    const auto addPiece = [&] {
        if (failure || piece.empty()) {
            return;
        }
        // Before the first piece nothing has been counted yet, so there is no pause and a short
        // import does not wait.
        if (count.added + count.alreadyPresent > 0) {
            // A pause in which a trainer waiting for the lock takes it.
            std::this_thread::sleep_for(kPieceGap);
        }
        const auto added = log.Import(piece);
        piece.clear();
        if (!added) {
            // count still leaves out this piece, so the message speaks only of answers from the
            // pieces before it.
            failure = LogError{added.error().file, added.error().cause + KeptBeforeIt(count)};
            return;
        }
        count.added += added.value().added;
        count.alreadyPresent += added.value().alreadyPresent;
        // A cancel here takes effect from the next row on; the pieces already added stay in the
        // log.
        if (control.progress && !control.progress(done, 2 * size, count)) {
            cancelled = true;
        }
    };
    const auto problem = ReadTrials(read, [&](Trial&& trial) {
        // take has no way to end the reading, so the rows that still come after a failure or a
        // cancel are dropped here.
        if (failure || cancelled) {
            return;
        }
        piece.push_back(std::move(trial));
        // A pieceRows of 0 or less counts as 1, so each row is then added by itself.
        if (static_cast<std::int64_t>(piece.size()) >=
            std::max<std::int64_t>(1, control.pieceRows)) {
            addPiece();
        }
    });
    // The log's failure comes first, then the reasons for a reading cut short, and last a problem
    // in the text, which could be a mere result of the cut.
    if (failure) {
        return *failure;
    }
    if (readError) {
        return LogError{name, std::strerror(readError) + KeptBeforeIt(count)};
    }
    if (cancelled) {
        count.cancelled = true;
        return count;
    }
    // The file changed since it was checked.
    if (problem) {
        return problemError(*problem, count);
    }
    // The rows left over from the last full piece: with 2500 rows and pieces of 1000, the loop
    // adds two pieces and this call adds 500.
    addPiece();
    if (failure) {
        return *failure;
    }
    return count;
}

} // namespace

// Collects the rows in memory and gives them back only if the whole text is good; one problem
// discards them all.
std::variant<std::vector<Trial>, CsvProblem> ParseTrialsCsv(std::string_view text) {
    std::vector<Trial> trials;
    const auto problem = ReadTrials(
        [&text](char* buffer, std::size_t size) {
            // text is this function's own view and shrinks from the front as it is read. Once it
            // is empty the lambda returns 0, the sign for the end.
            const std::size_t taken = std::min(size, text.size());
            std::memcpy(buffer, text.data(), taken);
            text.remove_prefix(taken);
            return taken;
        },
        [&trials](Trial&& trial) { trials.push_back(std::move(trial)); });
    if (problem) {
        return *problem;
    }
    return trials;
}

// With no log the filter is never looked at, so an empty one will do; the output is the header
// line alone.
Status ExportNoTrialsCsv(std::FILE* out, const std::string& name) {
    std::int64_t rows = 0;
    return WriteTrialsCsv(nullptr, {}, out, name, rows);
}

Status ExportTrialsCsv(TrialLog& log, const Filter& filter, std::FILE* out,
                       const std::string& name) {
    std::int64_t rows = 0;
    const Status written = WriteTrialsCsv(&log, filter, out, name, rows);
    if (!written) {
        // Adds how far the export got, such as "(1 row written before it)", since the output may
        // already hold those rows.
        return LogError{written.error().file, written.error().cause + RowsWritten(rows)};
    }
    return written;
}

Status ExportTrialsCsvFile(TrialLog* log, const Filter& filter, const std::string& path) {
    // What is already there decides where the rows go: a device or a pipe (/dev/stdout) cannot
    // be replaced and is written as it is; a link's file is replaced, not the link.
    std::string target = path;
    struct stat status {};
    // stat follows links, so a link to a regular file counts as a regular file. If nothing is
    // there, target stays the path as given.
    if (stat(path.c_str(), &status) == 0) {
        if (!S_ISREG(status.st_mode)) {
            std::FILE* out = std::fopen(path.c_str(), "wb");
            if (!out) {
                return LogError{path, std::strerror(errno)};
            }
            Status written =
                log ? ExportTrialsCsv(*log, filter, out, path) : ExportNoTrialsCsv(out, path);
            // fclose writes what is still buffered and can fail too, but an earlier failure is the
            // one to report.
            if (std::fclose(out) != 0 && written) {
                written = WriteFailure(path);
            }
            return written;
        }
        std::error_code error;
        // Resolves the links, so that the rename further down replaces the file that a link points
        // to. On an error the given path is kept.
        const std::filesystem::path real = std::filesystem::canonical(path, error);
        if (!error) {
            target = real.string();
        }
    }
    // A name of its own in the same folder, so that the rename is one step on one disk.
    static std::atomic<unsigned> made{0};
    std::string partial;
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        // The process number keeps two programs apart and the counter keeps two exports in one
        // program apart.
        partial = target + ".part-" + std::to_string(getpid()) + "-" + std::to_string(made++);
        // O_EXCL makes open fail if the name is taken, so a file left there is never overwritten.
        // The loop then tries the next number; any other error ends it at once.
        fd = open(partial.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) {
            break;
        }
    }
    if (fd < 0) {
        return LogError{path, std::strerror(errno)};
    }
    std::FILE* out = fdopen(fd, "wb");
    if (!out) {
        // Made before close and unlink, which could change errno. The descriptor is closed by hand
        // because no stream has taken it over.
        const LogError failure{path, std::strerror(errno)};
        close(fd);
        unlink(partial.c_str());
        return failure;
    }
    std::int64_t rows = 0;
    Status written = WriteTrialsCsv(log, filter, out, path, rows);
    // WriteTrialsCsv has flushed the stream, so the rows are with the system by now. fsync brings
    // them to the disk before the rename, lest a crash leave the new name on a file without its
    // contents.
    if (written && fsync(fd) != 0) {
        written = WriteFailure(path);
    }
    // Runs after a failure as well, as it also closes fd.
    if (std::fclose(out) != 0 && written) {
        written = WriteFailure(path);
    }
    // Until this step the old file is untouched, and a reader finds either the old file or the
    // complete new one.
    if (written && std::rename(partial.c_str(), target.c_str()) != 0) {
        written = WriteFailure(path);
    }
    if (!written) {
        // Whatever went wrong, the partial file is not left behind.
        unlink(partial.c_str());
    }
    return written;
}

Result<ImportCount> ImportTrialsCsv(TrialLog& log, std::FILE* in, const std::string& name,
                                    const ImportControl& control) {
    struct stat status {};
    // Opening a directory for reading can succeed and fail only at the first read, so it is caught
    // here with a clear message.
    if (fstat(fileno(in), &status) == 0 && S_ISDIR(status.st_mode)) {
        return LogError{name, std::strerror(EISDIR)};
    }
    auto rewindable = Rewindable(in, name);
    if (!rewindable) {
        return rewindable.error();
    }
    std::FILE* readable = rewindable.value();
    auto imported = ImportRewindable(log, readable, name, control);
    // Only the temporary copy is closed here; in stays open and belongs to the caller.
    if (readable != in) {
        std::fclose(readable);
    }
    return imported;
}

Result<ImportCount> ImportTrialsCsv(TrialLog& log, const std::string& path,
                                    const ImportControl& control) {
    std::FILE* in = std::fopen(path.c_str(), "rb");
    if (!in) {
        return LogError{path, std::strerror(errno)};
    }
    auto imported = ImportTrialsCsv(log, in, path, control);
    std::fclose(in);
    return imported;
}

} // namespace progress
