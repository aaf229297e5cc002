# The WAV file layer: header records, reader, writer and their errors.
target_sources(audelo_wave PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/wave_reader.cpp
    ${CMAKE_CURRENT_LIST_DIR}/wave_writer.cpp
)
