#pragma once
#include <array>
#include <cmath>

// A 4 x 4 transform of a view's layer in row-vector form (a point times the matrix),
// as a page tilts back in perspective behind a panel. Each step applies after the
// transform it is called on.
struct Transform3D {
    std::array<std::array<double, 4>, 4> m{{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};

    static Transform3D identity() { return {}; }
    bool isIdentity() const { return *this == identity(); }

    // this x other
    Transform3D concat(const Transform3D& other) const {
        Transform3D r;
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j) {
                double sum = 0;
                for (int k = 0; k < 4; ++k) sum += m[i][k] * other.m[k][j];
                r.m[i][j] = sum;
            }
        return r;
    }
    Transform3D scaled(double sx, double sy, double sz) const {
        Transform3D s;
        s.m[0][0] = sx, s.m[1][1] = sy, s.m[2][2] = sz;
        return s.concat(*this);
    }
    Transform3D rotatedAboutX(double radians) const {
        Transform3D r;
        r.m[1][1] = std::cos(radians), r.m[1][2] = std::sin(radians);
        r.m[2][1] = -std::sin(radians), r.m[2][2] = std::cos(radians);
        return r.concat(*this);
    }
    Transform3D translated(double tx, double ty, double tz) const {
        Transform3D t;
        t.m[3][0] = tx, t.m[3][1] = ty, t.m[3][2] = tz;
        return t.concat(*this);
    }
    bool operator==(const Transform3D&) const = default;
};
