// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzzes reader construction and then Read, Seek and Close. The input is the file; a script of
// operations is drawn from the same bytes. Every delivery is checked against a plain model of the
// reader worked out on the input itself, so wrong bytes abort just like a memory fault.
#include "wave/wave_errors.h"
#include "wave/wave_reader.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

[[noreturn]] void Mismatch(const char* what) {
    std::fprintf(stderr, "reader and model disagree: %s\n", what);
    std::abort();
}

// One scratch file per fuzzing process, removed when the process ends.
class ScratchFile {
public:
    ScratchFile() {
        const int fd = mkstemp(m_path.data());
        if (fd < 0) {
            std::abort();
        }
        close(fd);
    }
    ~ScratchFile() { unlink(m_path.c_str()); }
    const std::string& Path() const { return m_path; }

private:
    std::string m_path = "/tmp/audelo-fuzz-XXXXXX";
};

enum class Opening { Ok, Riff, Wave, Fmt, Data, NotPcm };

// Where the header says the samples are, worked out byte by byte.
struct Model {
    Opening opening = Opening::Ok;
    std::size_t dataStart = 0;
    std::uint32_t dataSize = 0;
};

bool IdAt(const std::vector<std::uint8_t>& bytes, std::size_t offset, const char* id) {
    return offset + 4 <= bytes.size() && std::memcmp(bytes.data() + offset, id, 4) == 0;
}

std::uint32_t Le(const std::uint8_t* at, std::size_t width) {
    std::uint32_t value = 0;
    for (std::size_t i = width; i-- > 0;) {
        value = value << 8 | at[i];
    }
    return value;
}

// The fmt chunk at `fmt` declares PCM, or the extensible format with a fmt chunk of at least
// 40 bytes and the PCM subformat's GUID 32 bytes into the chunk.
bool IntegerPcm(const std::uint8_t* data, std::size_t size, std::size_t fmt) {
    static constexpr std::uint8_t kPcmGuid[16] = {0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00,
                                                  0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
    const std::uint32_t tag = Le(data + fmt + 8, 2);
    if (tag == 1) {
        return true;
    }
    return tag == 0xFFFE && Le(data + fmt + 4, 4) >= 40 && size >= fmt + 48 &&
           std::memcmp(data + fmt + 32, kPcmGuid, sizeof kPcmGuid) == 0;
}

// A data size of all ones runs to the end of the file.
Model Accepted(const std::uint8_t* data, std::size_t size, std::size_t fmt, std::size_t dataAt) {
    if (!IntegerPcm(data, size, fmt)) {
        return {Opening::NotPcm};
    }
    std::uint32_t dataSize = static_cast<std::uint32_t>(Le(data + dataAt + 4, 4));
    if (dataSize == 0xFFFFFFFF) {
        dataSize =
            static_cast<std::uint32_t>(std::min<std::size_t>(size - (dataAt + 8), 0xFFFFFFFF));
    }
    return {Opening::Ok, dataAt + 8, dataSize};
}

// The chunks followed by their sizes from offset 12: a fmt chunk of at least 16 bytes, then a
// data chunk; every chunk before the data lies within the file.
std::optional<Model> ModelWalk(const std::uint8_t* data, std::size_t size) {
    std::optional<std::size_t> fmt;
    for (std::size_t at = 12; at + 8 <= size;) {
        const std::size_t chunkSize = Le(data + at + 4, 4);
        const std::size_t body = at + 8;
        if (std::memcmp(data + at, "data", 4) == 0) {
            if (!fmt) {
                return std::nullopt;
            }
            return Accepted(data, size, *fmt, at);
        }
        if (body + chunkSize > size) {
            return std::nullopt;
        }
        if (std::memcmp(data + at, "fmt ", 4) == 0 && !fmt) {
            if (chunkSize < 16) {
                return std::nullopt;
            }
            fmt = at;
        }
        at = body + chunkSize + (chunkSize & 1);
    }
    return std::nullopt;
}

Model ModelHeader(const std::uint8_t* data, std::size_t size) {
    // Bytes missing from a short header count as zeros.
    std::vector<std::uint8_t> padded(data, data + size);
    if (padded.size() < 36) {
        padded.resize(36, 0);
    }
    if (!IdAt(padded, 0, "RIFF")) {
        return {Opening::Riff};
    }
    if (!IdAt(padded, 8, "WAVE")) {
        return {Opening::Wave};
    }
    if (const std::optional<Model> walked = ModelWalk(data, size)) {
        return *walked;
    }
    // Sizes that lead nowhere: fmt at 12 and the first "data" from 36 on.
    if (!IdAt(padded, 12, "fmt ")) {
        return {Opening::Fmt};
    }
    for (std::size_t at = 36; at + 8 <= size; ++at) {
        if (std::memcmp(data + at, "data", 4) == 0) {
            return Accepted(data, size, 12, at);
        }
    }
    return {Opening::Data};
}

std::optional<Opening> Construct(const std::string& path, std::optional<CWaveReader>& reader) {
    try {
        reader.emplace(path);
        return Opening::Ok;
    } catch (const WaveErrors::RiffDoesntMatch&) {
        return Opening::Riff;
    } catch (const WaveErrors::WaveDoesntMatch&) {
        return Opening::Wave;
    } catch (const WaveErrors::FmtDoesntMatch&) {
        return Opening::Fmt;
    } catch (const WaveErrors::DataDoesntMatch&) {
        return Opening::Data;
    } catch (const WaveErrors::NotIntegerPcm&) {
        return Opening::NotPcm;
    }
}

void CheckRead(CWaveReader& reader, const std::uint8_t* data, std::size_t size, const Model& model,
               bool open, std::uint32_t& position, std::uint32_t capacity) {
    // Exactly `capacity` bytes, so a write past them is caught by AddressSanitizer.
    std::vector<std::uint8_t> block(capacity);
    std::uint32_t length = capacity;
    reader.Read(block.data(), length);

    std::uint32_t expected = 0;
    if (open) {
        const std::size_t at = model.dataStart + position;
        const std::size_t present = at < size ? size - at : 0;
        expected = static_cast<std::uint32_t>(
            std::min<std::size_t>({capacity, model.dataSize - position, present}));
    }
    if (length != expected) {
        Mismatch("length delivered");
    }
    if (length > 0 && std::memcmp(block.data(), data + model.dataStart + position, length) != 0) {
        Mismatch("bytes delivered");
    }
    position += length;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const ScratchFile scratch;
    const std::string& path = scratch.Path();
    {
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    const Model model = ModelHeader(data, size);
    std::optional<CWaveReader> reader;
    if (Construct(path, reader) != model.opening) {
        Mismatch("outcome of construction");
    }
    if (!reader) {
        return 0;
    }

    FuzzedDataProvider script(data, size);
    bool open = true;
    std::uint32_t position = 0;
    for (int step = 0; step < 16 && script.remaining_bytes() > 0; ++step) {
        switch (script.ConsumeIntegralInRange(0, 7)) {
        case 0: {
            const auto offset = script.ConsumeIntegral<std::int32_t>();
            const bool fromStart = script.ConsumeBool();
            if (reader->Seek(offset, fromStart) != open) {
                Mismatch("result of Seek");
            }
            if (!open) {
                break;
            }
            const std::int64_t size64 = model.dataSize;
            position = static_cast<std::uint32_t>(
                fromStart ? (offset < 0 ? size64 : std::min<std::int64_t>(offset, size64))
                          : std::clamp<std::int64_t>(std::int64_t{position} + offset, 0, size64));
            break;
        }
        case 1:
            reader->Close();
            open = false;
            break;
        default:
            CheckRead(*reader, data, size, model, open, position,
                      script.ConsumeIntegralInRange<std::uint32_t>(0, 20000));
            break;
        }
    }
    return 0;
}
