// wxPlotClassCast: a checked downcast through the toolkit's class records.
#pragma once

#include <type_traits>

#include <wx/object.h>

// The object as a T when its class record says it is one (derived classes
// included), else NULL. Unlike wxDynamicCast it converts the pointer only
// after the check.
template <class T, class U>
inline T* wxPlotClassCast(U* obj)
{
    typedef typename std::remove_const<T>::type Plain;
    return (obj && obj->IsKindOf(wxCLASSINFO(Plain))) ? static_cast<T*>(obj) : NULL;
}
