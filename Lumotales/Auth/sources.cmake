# Account forms and the outgoing links.
target_sources(lumotales_core PRIVATE
    Auth/AccountForms.h Auth/AccountForms.cpp
    Auth/Validators.h Auth/Validators.cpp
)
# QML type registration includes headers by their base names.
target_include_directories(lumotales_core PRIVATE ${CMAKE_CURRENT_LIST_DIR})
