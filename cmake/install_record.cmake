# Keeps a record of what `cmake --install` writes under a prefix, so that the
# uninstall target (cmake/uninstall.cmake) removes exactly that: the files it
# installed and the folders it made, whatever was installed or packaged from
# the same build in between. Runs as install code twice, first and last:
#   PENTAGON_INSTALL_STEP begin: notes which of the install's folders exist
#   PENTAGON_INSTALL_STEP end:   writes the record, one for each prefix, in
#                                PENTAGON_BINARY_DIR/installs/
# Staged installs are not recorded: those into a DESTDIR (as CPack makes a
# Debian package) or into the build tree itself; the stage is the package's.

# Install scripts run under CMake's oldest policies; include() scopes these.
cmake_policy(VERSION 3.25)

if(NOT "$ENV{DESTDIR}" STREQUAL "")
    return()
endif()
set(_pentagon_root "${CMAKE_INSTALL_PREFIX}")
string(SHA1 _pentagon_key "${_pentagon_root}")
string(SUBSTRING "${_pentagon_key}" 0 16 _pentagon_key)
set(_pentagon_record "${PENTAGON_BINARY_DIR}/installs/${_pentagon_key}.txt")

cmake_path(IS_PREFIX PENTAGON_BINARY_DIR "${_pentagon_root}" NORMALIZE _pentagon_in_build)
if(_pentagon_in_build)
    return()
endif()

if(PENTAGON_INSTALL_STEP STREQUAL "begin")
    # The folders the install rules write into, and those above them up to
    # the prefix, that are not there yet.
    file(GLOB_RECURSE _pentagon_scripts "${PENTAGON_BINARY_DIR}/cmake_install.cmake")
    set(PENTAGON_MISSING_FOLDERS "")
    foreach(_script IN LISTS _pentagon_scripts)
        file(STRINGS "${_script}" _lines REGEX "DESTINATION \"\\\${CMAKE_INSTALL_PREFIX}/")
        foreach(_line IN LISTS _lines)
            string(REGEX MATCH "DESTINATION \"\\\${CMAKE_INSTALL_PREFIX}/([^\"]*)\"" _ "${_line}")
            set(_folder "${_pentagon_root}/${CMAKE_MATCH_1}")
            while(NOT _folder STREQUAL _pentagon_root AND NOT EXISTS "${_folder}")
                list(APPEND PENTAGON_MISSING_FOLDERS "${_folder}")
                get_filename_component(_folder "${_folder}" DIRECTORY)
            endwhile()
        endforeach()
    endforeach()
    list(REMOVE_DUPLICATES PENTAGON_MISSING_FOLDERS)
    return()
endif()


# What an earlier install under the same prefix recorded stays recorded.
set(_files ${CMAKE_INSTALL_MANIFEST_FILES})
set(_folders "")
foreach(_folder IN LISTS PENTAGON_MISSING_FOLDERS)
    if(IS_DIRECTORY "${_folder}")
        list(APPEND _folders "${_folder}")
    endif()
endforeach()
if(EXISTS "${_pentagon_record}")
    file(STRINGS "${_pentagon_record}" _earlier)
    foreach(_line IN LISTS _earlier)
        if(_line MATCHES "^file (.*)$")
            list(APPEND _files "${CMAKE_MATCH_1}")
        elseif(_line MATCHES "^folder (.*)$")
            list(APPEND _folders "${CMAKE_MATCH_1}")
        endif()
    endforeach()
endif()
list(REMOVE_DUPLICATES _files)
list(REMOVE_DUPLICATES _folders)

set(_text "prefix ${_pentagon_root}\n")
foreach(_file IN LISTS _files)
    string(APPEND _text "file ${_file}\n")
endforeach()
foreach(_folder IN LISTS _folders)
    string(APPEND _text "folder ${_folder}\n")
endforeach()
file(WRITE "${_pentagon_record}" "${_text}")
