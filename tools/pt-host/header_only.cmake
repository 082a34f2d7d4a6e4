# CLI11 and nlohmann-json for the mingw build: header-only, installed by Debian under
# /usr/include, which must never be on a mingw include path (its C headers are glibc's). Each
# gets a folder in the build tree holding a link to just its own header folder.
set(PT_HEADER_ONLY_ROOT /usr/include CACHE PATH "Where the header-only libraries of pt-host are installed")

function(pt_header_only target folder)
  set(source ${PT_HEADER_ONLY_ROOT}/${folder})
  if(NOT IS_DIRECTORY ${source})
    message(WARNING "pt-host.exe is not built: no ${source} (scripts/test.sh installs it)")
    return()
  endif()
  set(include_dir ${CMAKE_CURRENT_BINARY_DIR}/header-only/${folder})
  file(MAKE_DIRECTORY ${include_dir})
  if(NOT EXISTS ${include_dir}/${folder})
    file(CREATE_LINK ${source} ${include_dir}/${folder} SYMBOLIC)
  endif()
  add_library(${target} INTERFACE IMPORTED)
  set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${include_dir})
endfunction()

pt_header_only(CLI11::CLI11 CLI)
pt_header_only(nlohmann_json::nlohmann_json nlohmann)
