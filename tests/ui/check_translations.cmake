# SPDX-License-Identifier: GPL-3.0-or-later
# Runs lupdate over a copy of each translation file, as the update_translations target does over
# the files themselves, and fails when that would change a file (a text of the sources missing
# from it, or one it holds that the sources no longer have) or when a text is left unfinished.
# Arguments: LUPDATE, TS_FILES, OPTIONS, SOURCES_LIST, WORK_DIR.
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
if(NOT TS_FILES)
    message(FATAL_ERROR "no translation file given")
endif()
foreach(ts IN LISTS TS_FILES)
    get_filename_component(name ${ts} NAME)
    set(copy ${WORK_DIR}/${name})
    configure_file(${ts} ${copy} COPYONLY)
    execute_process(COMMAND ${LUPDATE} ${OPTIONS} @${SOURCES_LIST} -ts ${copy}
        RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "lupdate failed on ${name}:\n${output}")
    endif()
    file(READ ${ts} original)
    file(READ ${copy} updated)
    if(NOT original STREQUAL updated)
        execute_process(COMMAND diff -u ${ts} ${copy} OUTPUT_VARIABLE difference)
        message(SEND_ERROR "${name} is not up to date with the sources; build the target "
            "update_translations and translate what it adds:\n${difference}")
    endif()
    string(REGEX MATCHALL "<source>[^<]*</source>[^<]*(<[a-z]*comment>[^<]*</[a-z]*comment>[^<]*)*<translation type=\"unfinished\"" unfinished "${updated}")
    string(REGEX MATCHALL "<translation></translation>" empty "${updated}")
    if(unfinished OR empty)
        string(REGEX REPLACE "</source>[^\"]*\"unfinished\"" "" unfinished "${unfinished}")
        string(REPLACE "<source>" "\n  " unfinished "${unfinished}")
        message(SEND_ERROR "${name} leaves texts untranslated: ${unfinished} ${empty}")
    endif()
endforeach()
