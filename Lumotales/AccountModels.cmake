# The app-wide user model.
target_sources(lumotales_core PRIVATE
    UserVM.h UserVM.cpp
)
