# dtl, the header-only diff library (Debian package libdtl-dev), as the interface library `dtl`.
# A cross build takes the same headers from the host's include folder; that folder also holds
# the host's C library headers, so the include root handed to the compiler is a folder of this
# build holding nothing but a link to dtl/.
find_path(DTL_INCLUDE_DIR dtl/dtl.hpp PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH
          DOC "Folder holding dtl/dtl.hpp (Debian package libdtl-dev)")
if(NOT DTL_INCLUDE_DIR)
  message(FATAL_ERROR "dtl/dtl.hpp not found: install libdtl-dev, or set DTL_INCLUDE_DIR")
endif()
set(dtl_root ${CMAKE_BINARY_DIR}/include_dtl)
file(MAKE_DIRECTORY ${dtl_root})
file(CREATE_LINK ${DTL_INCLUDE_DIR}/dtl ${dtl_root}/dtl SYMBOLIC)
add_library(dtl INTERFACE)
target_include_directories(dtl SYSTEM INTERFACE ${dtl_root})
