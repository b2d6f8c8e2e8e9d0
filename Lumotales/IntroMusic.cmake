# The intro tune, played by the onboarding pager.
target_sources(lumotales_core PRIVATE
    IntroMusicPlayerVM.h IntroMusicPlayerVM.cpp
)
