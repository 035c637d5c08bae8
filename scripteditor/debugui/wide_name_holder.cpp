#include "scripteditor/debugui/wide_name_holder.h"

namespace kz {

void WideNameHolder::Assign(const wchar_t* text)
{
    m_string.AssignText(text);
}

void WideNameHolder::Append(const WideNameHolder& other, WideNameHolder& out)
{
    m_string.Append(other.m_string);
    out.m_string = m_string;
}

} // namespace kz
