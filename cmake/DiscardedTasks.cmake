# A coroutine's task that nobody awaits or hands to Detached::start may never
# run to its end, and an exception it throws disappears without a trace.
# QCoro's Task cannot be marked [[nodiscard]] from outside (an alias cannot
# carry the attribute), so the program compiles against a copy of QCoro's
# headers whose Task is, and a dropped task fails the build.
option(ZELVANE_CHECK_DISCARDED_TASKS "Fail the build where the program drops a QCoro::Task" ON)

if(ZELVANE_CHECK_DISCARDED_TASKS)
    get_target_property(qcoro_dirs QCoro6::Core INTERFACE_INCLUDE_DIRECTORIES)
    set(qcoro_root "")
    foreach(dir ${qcoro_dirs})
        if(EXISTS "${dir}/qcoro/qcorotask.h")
            set(qcoro_root "${dir}")
            break()
        endif()
    endforeach()
    if(NOT qcoro_root)
        message(FATAL_ERROR "No qcoro/qcorotask.h below QCoro's include folders (${qcoro_dirs})")
    endif()
    # The copy keeps the layout, so that the headers' own includes of each
    # other find the copy too. A configure run leaves the copy's files as
    # they were when nothing changed (file(COPY) keeps the times, the marked
    # header is replaced only when it differs): a new time on them would
    # compile the whole program again after every cmake run.
    set(ZELVANE_NODISCARD_QCORO "${CMAKE_BINARY_DIR}/nodiscard-qcoro")
    file(COPY "${qcoro_root}/" DESTINATION "${ZELVANE_NODISCARD_QCORO}" PATTERN "qcorotask.h" EXCLUDE)
    file(READ "${qcoro_root}/qcoro/qcorotask.h" task_header)
    string(REGEX MATCHALL "\nclass Task {" definitions "${task_header}")
    list(LENGTH definitions count)
    if(NOT count EQUAL 1)
        message(FATAL_ERROR "QCoro::Task's definition is not where it was in ${qcoro_root}/qcoro/qcorotask.h")
    endif()
    string(REPLACE "\nclass Task {" "\nclass [[nodiscard]] Task {" task_header "${task_header}")
    file(WRITE "${CMAKE_BINARY_DIR}/nodiscard-qcorotask.h" "${task_header}")
    file(COPY_FILE "${CMAKE_BINARY_DIR}/nodiscard-qcorotask.h" "${ZELVANE_NODISCARD_QCORO}/qcoro/qcorotask.h"
         ONLY_IF_DIFFERENT)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${qcoro_root}/qcoro/qcorotask.h")
endif()

# zelvane_check_discarded_tasks(<targets...>): the targets compile against
# the marked copy, ahead of QCoro's own headers, and a dropped task is an
# error.
function(zelvane_check_discarded_tasks)
    if(NOT ZELVANE_CHECK_DISCARDED_TASKS)
        return()
    endif()
    foreach(target ${ARGN})
        target_include_directories(${target} SYSTEM BEFORE PRIVATE "${ZELVANE_NODISCARD_QCORO}"
            "${ZELVANE_NODISCARD_QCORO}/qcoro" "${ZELVANE_NODISCARD_QCORO}/QCoro")
        target_compile_options(${target} PRIVATE -Werror=unused-result)
    endforeach()
endfunction()
