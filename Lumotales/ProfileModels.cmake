# The account screens' model: name, e-mail and password changes, re-authentication and
# account deletion.
target_sources(lumotales_core PRIVATE
    ProfileVM.h ProfileVM.cpp
    Models/LoadingIndicatorOption.h
    Profile/AccountDeletion.h Profile/AccountDeletion.cpp
    Profile/ProfileForms.h Profile/ProfileForms.cpp
    Profile/Reauthentication.h Profile/Reauthentication.cpp
)
