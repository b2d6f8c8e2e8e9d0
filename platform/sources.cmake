# Our layers in place of the platform's clients; part of lumotales_core.
set(_platform ${CMAKE_CURRENT_LIST_DIR})
target_sources(lumotales_core PRIVATE
    ${_platform}/AppPaths.h ${_platform}/AppPaths.cpp
    ${_platform}/UserDefaults.h ${_platform}/UserDefaults.cpp
    ${_platform}/cloud/Value.h ${_platform}/cloud/Value.cpp
)
target_include_directories(lumotales_core PRIVATE ${_platform} ${_platform}/cloud)
target_sources(lumotales_core PRIVATE
    ${_platform}/SignInProviders.h ${_platform}/SignInProviders.cpp
)
