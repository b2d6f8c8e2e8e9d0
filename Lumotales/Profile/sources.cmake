# The Profile tab and the account screens (change name, e-mail and password, delete the
# account).
target_sources(lumotales_core PRIVATE
    Profile/AccountScreen.h Profile/AccountScreen.cpp
    Profile/ProfileTabModel.h Profile/ProfileTabModel.cpp
)

set(_profile_internal_qml
    Profile/AccountButton.qml
    Profile/AccountPasswordField.qml
    Profile/AccountScreenFrame.qml
    Profile/AccountTextField.qml
    Profile/MusicBar.qml
    Profile/ProfileMenuRow.qml
)
set_source_files_properties(${_profile_internal_qml} PROPERTIES QT_QML_INTERNAL_TYPE TRUE)

qt_target_qml_sources(lumotales_core QML_FILES
    ${_profile_internal_qml}
    Profile/ProfileDeleteAccountView.qml
    Profile/ProfileEditEmailView.qml
    Profile/ProfileEditNameView.qml
    Profile/ProfileEditPasswordView.qml
    Profile/ProfileTab.qml
)
# QML type registration includes headers by their base names.
target_include_directories(lumotales_core PRIVATE ${CMAKE_CURRENT_LIST_DIR})
