# zz_embed_resource(<target> <file> <type> <id> [DEPENDS <targets...>])
# Links <file> into <target> as read-only data through the assembler's .incbin, and adds an entry
# (type, id, begin, end) to the `zz_resources` table that the platform looks resources up in.
# The bytes are never turned into a C array: a large package would cost minutes to compile.
function(zz_embed_resource target file type id)
    cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
    if(ARG_DEPENDS)
        add_dependencies(${target} ${ARG_DEPENDS})
    endif()
    if(WIN32)
        # Windows has resources of its own: a resource script compiled into the executable's
        # resource section (windres), found with FindResourceW by type and id.
        zz_embed_win32_resource(${target} "${file}" ${type} ${id})
        return()
    endif()
    set(asm "${CMAKE_CURRENT_BINARY_DIR}/${target}_resource_${type}_${id}.S")
    # The section name must not begin with ".rodata.": the linker would merge it into .rodata.
    # Under its own name it stays a read-only output section that objcopy can extract by name.
    file(WRITE "${asm}.in" "
    .section zz_resource_${type}_${id},\"a\",@progbits
    .balign 64
.Lzz_begin_${type}_${id}:
    .incbin \"@ZZ_RESOURCE_FILE@\"
.Lzz_end_${type}_${id}:

    .section zz_resources,\"aw\",@progbits
    .balign 8
    .long ${type}
    .long ${id}
    .quad .Lzz_begin_${type}_${id}
    .quad .Lzz_end_${type}_${id}

    .section .note.GNU-stack,\"\",@progbits
")
    # The assembler's strings take C escapes: a path with a quote or a backslash stays one path.
    zz_c_string_escape(ZZ_RESOURCE_FILE "${file}")
    configure_file("${asm}.in" "${asm}" @ONLY)
    set_source_files_properties("${asm}" PROPERTIES OBJECT_DEPENDS "${file}")
    target_sources(${target} PRIVATE "${asm}")
endfunction()

# zz_embed_package(<target> <file> [DEPENDS <targets...>])
# Embeds a firmware package as RCDATA 111, and beside it, as RCDATA 211, the SHA-256 the build
# records from that same file (64 hexadecimal digits). Before a run sends anything the utility
# hashes the embedded bytes and compares: a package altered after the build never leaves.
function(zz_embed_package target file)
    cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
    set(record "${CMAKE_CURRENT_BINARY_DIR}/${target}_package.sha256")
    set(script "${PROJECT_SOURCE_DIR}/tools/package/RecordDigest.cmake")
    add_custom_command(
        OUTPUT "${record}"
        COMMAND "${CMAKE_COMMAND}" "-DPACKAGE=${file}" "-DRECORD=${record}" -P "${script}"
        DEPENDS "${file}" "${script}"
        COMMENT "Recording the SHA-256 of the package embedded in ${target}"
        VERBATIM)
    add_custom_target(${target}_package_record DEPENDS "${record}")
    if(ARG_DEPENDS)
        add_dependencies(${target}_package_record ${ARG_DEPENDS})
    endif()
    zz_embed_resource(${target} "${file}" 10 111 DEPENDS ${ARG_DEPENDS})
    zz_embed_resource(${target} "${record}" 10 211 DEPENDS ${target}_package_record)
endfunction()

# The Windows form: "<id> <type> <file>" lines in one generated resource script per target (the
# linker keeps a single resource section, so separate scripts would lose all but one). Type 10 is
# RCDATA.
function(zz_embed_win32_resource target file type id)
    set(rc "${CMAKE_CURRENT_BINARY_DIR}/${target}_resources.rc")
    if(type EQUAL 10)
        set(rc_type RCDATA)
    else()
        set(rc_type ${type})
    endif()
    # Resource scripts take C string escapes.
    zz_c_string_escape(rc_file "${file}")
    get_target_property(entries ${target} ZZ_WIN32_RESOURCES)
    if(NOT entries)
        file(GENERATE OUTPUT "${rc}"
             CONTENT "$<JOIN:$<TARGET_PROPERTY:${target},ZZ_WIN32_RESOURCES>,\n>\n")
        target_sources(${target} PRIVATE "${rc}")
    endif()
    set_property(TARGET ${target} APPEND PROPERTY ZZ_WIN32_RESOURCES
                 "${id} ${rc_type} \"${rc_file}\"")
    set_property(SOURCE "${rc}" APPEND PROPERTY OBJECT_DEPENDS "${file}")
endfunction()
