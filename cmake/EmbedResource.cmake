# zz_embed_resource(<target> <file> <type> <id> [DEPENDS <targets...>])
# Links <file> into <target> as read-only data through the assembler's .incbin, and adds an entry
# (type, id, begin, end) to the `zz_resources` table that the platform looks resources up in.
# The bytes are never turned into a C array: a large package would cost minutes to compile.
function(zz_embed_resource target file type id)
    cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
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
    set(ZZ_RESOURCE_FILE "${file}")
    configure_file("${asm}.in" "${asm}" @ONLY)
    set_source_files_properties("${asm}" PROPERTIES OBJECT_DEPENDS "${file}")
    target_sources(${target} PRIVATE "${asm}")
    if(ARG_DEPENDS)
        add_dependencies(${target} ${ARG_DEPENDS})
    endif()
endfunction()
