# Install code for the Windows program: puts beside pentagon.exe every DLL
# that the program and the Qt plugins installed for it load, found through
# their import tables. What is left unfound must be a part of Windows itself (checked
# against Wine's copy of Windows where Wine is installed). The DLLs and
# the plugins are stripped when the install strips. Expects:
#   PENTAGON_PROGRAM      the built pentagon.exe
#   PENTAGON_PLUGINS      the Qt plugins' DLLs
#   PENTAGON_PLUGINS_INSTALLED  where the install put them, under the prefix
#   PENTAGON_DLL_FOLDERS  where to look for DLLs (Qt's bin, MinGW's run time)
#   PENTAGON_OBJDUMP, PENTAGON_STRIP  the MinGW tools
#   PENTAGON_SYSTEM_DLLS  a folder of Windows' own DLLs, or empty

# Install scripts run under CMake's oldest policies; include() scopes these.
cmake_policy(VERSION 3.25)

set(CMAKE_GET_RUNTIME_DEPENDENCIES_PLATFORM windows+pe)
set(CMAKE_GET_RUNTIME_DEPENDENCIES_TOOL objdump)
set(CMAKE_GET_RUNTIME_DEPENDENCIES_COMMAND "${PENTAGON_OBJDUMP}")
set(_destination "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")

set(_installed "")
foreach(_plugin IN LISTS PENTAGON_PLUGINS_INSTALLED)
    list(APPEND _installed "${_destination}/${_plugin}")
endforeach()

# Windows names DLLs without regard to case, and the resolver reports them in
# lower case; on this file system they are found by comparing names so.
function(find_dll name result)
    foreach(_folder IN LISTS PENTAGON_DLL_FOLDERS)
        file(GLOB _candidates "${_folder}/*.dll" "${_folder}/*.DLL")
        foreach(_candidate IN LISTS _candidates)
            get_filename_component(_file "${_candidate}" NAME)
            string(TOLOWER "${_file}" _file)
            if(_file STREQUAL name)
                set(${result} "${_candidate}" PARENT_SCOPE)
                return()
            endif()
        endforeach()
    endforeach()
    set(${result} "" PARENT_SCOPE)
endfunction()

set(_libraries "")
while(TRUE)
    file(GET_RUNTIME_DEPENDENCIES
        EXECUTABLES "${PENTAGON_PROGRAM}"
        MODULES ${PENTAGON_PLUGINS}
        LIBRARIES ${_libraries}
        DIRECTORIES ${PENTAGON_DLL_FOLDERS}
        RESOLVED_DEPENDENCIES_VAR _resolved
        UNRESOLVED_DEPENDENCIES_VAR _unresolved)
    set(_system "")
    set(_more FALSE)
    foreach(_name IN LISTS _unresolved)
        find_dll("${_name}" _path)
        if(_path AND NOT _path IN_LIST _libraries)
            list(APPEND _libraries "${_path}")
            set(_more TRUE)
        elseif(NOT _path)
            list(APPEND _system "${_name}")
        endif()
    endforeach()
    if(NOT _more)
        break()
    endif()
endwhile()

foreach(_name IN LISTS _system)
    # API sets are names for parts of Windows, not files of their own.
    if(PENTAGON_SYSTEM_DLLS AND NOT _name MATCHES "^(api|ext)-ms-"
       AND NOT EXISTS "${PENTAGON_SYSTEM_DLLS}/${_name}")
        message(FATAL_ERROR "pentagon.exe needs ${_name}, which is neither part of Windows nor found in ${PENTAGON_DLL_FOLDERS}")
    endif()
endforeach()

set(_dlls ${_resolved} ${_libraries})
list(REMOVE_DUPLICATES _dlls)
foreach(_dll IN LISTS _dlls)
    file(INSTALL "${_dll}" DESTINATION "${_destination}")
    get_filename_component(_name "${_dll}" NAME)
    list(APPEND _installed "${_destination}/${_name}")
endforeach()
if(CMAKE_INSTALL_DO_STRIP)
    foreach(_file IN LISTS _installed)
        execute_process(COMMAND "${PENTAGON_STRIP}" --strip-unneeded "${_file}" COMMAND_ERROR_IS_FATAL ANY)
    endforeach()
endif()
