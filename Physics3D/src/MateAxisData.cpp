// One value for all six axes of a mate connector.
#include <Physics3D/MateAxisData.h>

namespace Physics3D {

std::shared_ptr<MateAxisData> MateAxisData::create(double value) {
    // Always the plain model, never MateStiffness or MateDamping.
    auto data = std::make_shared<MateAxisData>();
    data->m_along_main = value;
    data->m_along_normal = value;
    data->m_along_cross = value;
    data->m_around_main = value;
    data->m_around_normal = value;
    data->m_around_cross = value;
    return data;
}

} // namespace Physics3D
