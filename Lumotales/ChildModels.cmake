# The model of one child form: validation and the writes of a child profile.
target_sources(lumotales_core PRIVATE
    ChildVM.h ChildVM.cpp
)
