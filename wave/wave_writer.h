// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "wave/wave_data_store.h"
#include "wave/wave_file.h"

#include <atomic>
#include <cstdint>
#include <string>

// Turns the blocks a recording device delivers into a WAV file: a 44-byte header, then the
// samples appended as they come. The header's sizes are brought up to date after every block,
// so the file is a whole WAV file at every moment, whatever ends the recording. A target that
// cannot be positioned (a pipe, a FIFO, a terminal) is written as a stream: both sizes are all
// ones, which readers take as "to the end of the file".
//
// The file is touched only once recording has really started: an existing file is opened
// without being emptied, and is emptied and given its header at the first block of samples. A
// recording that ends before then leaves it as it was (Close and Abandon alike).
//
// A write that fails ends the writing: later blocks are ignored, the header tells exactly the
// bytes that reached the file, and WriteFault says why. So does reaching the format's limit of
// 4 GiB of samples, which ends the writing at the last whole frame that fits.
class CWaveWriter : public CWaveFile, public CWaveDataStore {
public:
    enum class Fault {
        None,
        WriteFailed,  // the system refused a write (full disk, file size limit, I/O error)
        LimitReached, // the samples reached the most a WAV header can count
    };

    // Opens the file for writing, creating it when it does not exist, without changing an
    // existing one; throws WaveErrors::FileOperation, with the path, the cause and the system's
    // error number, when it cannot be opened.
    CWaveWriter(const std::string& path, std::uint32_t samplesPerSec, std::uint16_t bitsPerSample,
                std::uint16_t channels);
    ~CWaveWriter() override;

    // Completes the header and closes the file. Before the first samples, a file this writer
    // created (or a stream) gets an empty recording's header and an existing file is left as
    // it was. Safe to call more than once.
    virtual void Close();
    // Closes the file leaving it as it was before this writer: an existing file untouched, a
    // file this writer created removed. Once recording has started it is Close.
    void Abandon();

    void Write(const std::uint8_t* block, const std::uint32_t& length) override;
    void GetFormat(std::uint32_t& samplesPerSec, std::uint16_t& bitsPerSample,
                   std::uint16_t& channels) override;
    // Only offset 0 from the start is supported: it starts the file afresh.
    bool Seek(std::int32_t offset, bool fromStart) override;

    // Read from any thread while another writes.
    Fault WriteFault() const { return m_fault.load(); }
    // The system's error number of the write that failed.
    int WriteError() const { return m_error.load(); }
    // Whether samples have come and the file has been given its header.
    bool Started() const { return m_begun; }
    // The file cannot be positioned: it is written as a stream.
    bool Streaming() const { return m_streaming; }
    // Sample bytes that reached the file.
    std::uint32_t DataBytes() const { return m_dataBytes.load(); }
    // The most sample bytes a file of this format holds: whole frames whose RIFF size fits in
    // 32 bits.
    std::uint32_t MaxDataBytes() const;

private:
    bool Begin();
    bool WriteAll(const void* bytes, std::size_t length, std::size_t& written);
    void UpdateSizes();
    void Fail(Fault fault, int error);
    void CloseFile();

    int m_file = -1;
    std::string m_path;
    // This writer created the file, so abandoning it removes it.
    bool m_created = false;
    // The file has been emptied and given its header.
    bool m_begun = false;
    bool m_streaming = false;
    // Length of the header in front of the samples.
    std::int32_t m_headerSize = 44;
    std::atomic<std::uint32_t> m_dataBytes{0};
    std::atomic<Fault> m_fault{Fault::None};
    std::atomic<int> m_error{0};
};
