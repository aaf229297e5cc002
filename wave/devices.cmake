# The playback and recording devices with their buffers, queues and worker threads, on the
# sound device layer.
find_package(Threads REQUIRED)
target_sources(audelo_wave PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/parking_gate.cpp
    ${CMAKE_CURRENT_LIST_DIR}/wave_io_base.cpp
    ${CMAKE_CURRENT_LIST_DIR}/wave_player.cpp
    ${CMAKE_CURRENT_LIST_DIR}/wave_recorder.cpp
)
target_link_libraries(audelo_wave PUBLIC audelo_sound Threads::Threads)
