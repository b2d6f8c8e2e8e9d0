# The built-in pictures of child profiles.
target_sources(lumotales_core PRIVATE
    Profile/BuiltInProfilePic.h Profile/BuiltInProfilePic.cpp
)
# QML type registration includes headers by their base names.
target_include_directories(lumotales_core PRIVATE ${CMAKE_CURRENT_LIST_DIR})
