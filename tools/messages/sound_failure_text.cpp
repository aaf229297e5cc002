// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/messages/sound_failure_text.h"

#include <cstdio>

namespace {

// Puts sound errors into words for the command-line tools. EncodingName explains a refused WAV
// encoding and looks the format tag up in TagName, while DescribeOpenFailure builds the message
// for a device that would not open.
std::string TagName(std::uint16_t tag) {
    switch (tag) {
    case 0x0002:
        return "ADPCM";
    case 0x0003:
        return "IEEE float";
    case 0x0006:
        return "A-law";
    case 0x0007:
        return "mu-law";
    case 0x0011:
        return "IMA ADPCM";
    case 0x0050:
        return "MPEG";
    case 0x0055:
        return "MPEG Layer III";
    default: {
        // Tags without a name are shown as at least four hex digits, so 0x31 gives "format tag
        // 0x0031".
        char text[32];
        std::snprintf(text, sizeof text, "format tag 0x%04X", tag);
        return text;
    }
    }
}

} // namespace

std::string EncodingName(const WaveErrors::NotIntegerPcm& error) {
    if (!error.extensible) {
        return TagName(error.formatTag);
    }
    // With an unknown subformat the tag is left out of the text, so this test comes before the
    // lookup.
    if (error.unknownSubformat) {
        return "extensible format with an unknown subformat";
    }
    return "extensible format, subformat " + TagName(error.formatTag);
}

std::string DescribeOpenFailure(const SoundFailure& failure, const char* device,
                                const SoundFormat& format) {
    std::string text;
    switch (failure.result) {
    case SoundResult::NoDevice:
        text = std::string("no sound ") + device;
        break;
    case SoundResult::BadFormat:
        text = std::string("the sound ") + device + " refuses this format (" +
               std::to_string(format.samplesPerSec) + " Hz, " +
               std::to_string(format.bitsPerSample) + " bits, " + std::to_string(format.channels) +
               " channels)";
        break;
    default:
        text = std::string("the sound ") + device + " failed";
        break;
    }
    // The detail follows whichever text was chosen, as in "no sound output: Device unavailable";
    // an empty one adds no colon.
    if (!failure.detail.empty()) {
        text += ": " + failure.detail;
    }
    return text;
}
