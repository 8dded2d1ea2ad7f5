#include "api/files/pellix/structs/errors.h"

namespace tervalis::pellix {

RecordError::RecordError(const QString& path, const QString& reason)
    : Error(reason), m_path(path), m_reason(reason)
{
    update();
}

void RecordError::within(const QString& field)
{
    if (m_path.isEmpty())
        m_path = field;
    else if (m_path.startsWith(QLatin1Char('[')))
        m_path = field + m_path;
    else
        m_path = field + QLatin1Char('.') + m_path;
    update();
}

void RecordError::within_element(std::size_t index)
{
    const QString element = QStringLiteral("[%1]").arg(index);
    if (m_path.isEmpty() || m_path.startsWith(QLatin1Char('[')))
        m_path = element + m_path;
    else
        m_path = element + QLatin1Char('.') + m_path;
    update();
}

void RecordError::update()
{
    m_what = (m_path.isEmpty() ? m_reason : m_path + QStringLiteral(": ") + m_reason).toStdString();
}

}  // namespace tervalis::pellix
