# The Windows build: mingw-w64, one static executable that needs no DLL beside it. The HTTP library
# is compiled from its single header and JSON is header-only (scripts/windows_sources.sh gathers
# both); SQLite is the system's winsqlite3.dll, loaded on first use, so only its header is needed.
enable_language(C RC)
set(ORVANTA_WINDOWS_SOURCES ${CMAKE_BINARY_DIR}/sources CACHE PATH "Where scripts/windows_sources.sh put the library sources")
if(NOT EXISTS ${ORVANTA_WINDOWS_SOURCES}/include/httplib.h)
  message(FATAL_ERROR "Run scripts/windows_sources.sh ${ORVANTA_WINDOWS_SOURCES} first (make windows does)")
endif()
# host/win32_include/httplib.h comes first: it hands the library's accept, recv and shutdown to the
# service (common/win32/socket_takeover.cpp), then includes the library itself.
target_include_directories(platform_libraries SYSTEM INTERFACE ${CMAKE_SOURCE_DIR}/host/win32_include
  ${ORVANTA_WINDOWS_SOURCES}/include)
# Windows 10 (1703) and later; the W functions take UTF-16, which the backends convert from UTF-8.
target_compile_definitions(platform_libraries INTERFACE _WIN32_WINNT=0x0A00 WINVER=0x0A00 NTDDI_VERSION=0x0A000003 WIN32_LEAN_AND_MEAN
  NOMINMAX UNICODE _UNICODE)
target_link_libraries(platform_libraries INTERFACE Threads::Threads ws2_32 winhttp bcrypt shell32)
add_link_options(-static -static-libgcc -static-libstdc++)
