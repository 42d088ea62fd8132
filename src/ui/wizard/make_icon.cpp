// Draws the program's icon for the desktop's menu: a jade-green tile (翠) with a white mountain
// ridge (嶺) and two linked rings over it (連動). One geometry gives both the scalable SVG and the
// PNG files of every size the icon theme asks for, so they always show the same picture.
//
// Usage: make_icon <output folder>
//   writes <folder>/scalable/apps/suirei-rendo.svg and <folder>/<N>x<N>/apps/suirei-rendo.png

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QString>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Each PNG is drawn by scaling these units by size/256. At 16 pixels the scale is 0.0625, so the
// inset tile from 19 to 237 lands between about 1.2 and 14.8 pixels.
constexpr double kCanvas = 256;  // the geometry's own units
// Each size gets its own folder, such as 48x48/apps.
constexpr int kSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};
constexpr const char* kName = "suirei-rendo";

const QColor kTile(0x1e, 0x8a, 0x5f);
const QColor kTileEdge(0x15, 0x6b, 0x49);
const QColor kRidge(0xff, 0xff, 0xff);
const QColor kRing(0xc8, 0xf0, 0xd8);

struct Geometry {
  // The tile, ridge points and ring centres are all in the 256-unit square; the two ring centres
  // are 34 apart with radius 22, so the rings overlap.
  QRectF tile{16, 16, 224, 224};
  double tileRadius = 44;
  std::vector<QPointF> ridge{{40, 204}, {104, 100}, {134, 146}, {164, 112}, {216, 204}};
  QPointF ringA{150, 70}, ringB{184, 70};
  double ringRadius = 22, ringWidth = 9;
};

void Paint(QPainter& painter, const Geometry& g) {
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(kTileEdge, 6));
  painter.setBrush(kTile);
  // A stroke is centred on its outline, so insetting by 3 keeps the 6-wide edge inside the tile
  // rectangle. Svg repeats this inset with x + 3 and width − 6.
  painter.drawRoundedRect(g.tile.adjusted(3, 3, -3, -3), g.tileRadius, g.tileRadius);
  painter.setPen(Qt::NoPen);
  painter.setBrush(kRidge);
  painter.drawPolygon(QPolygonF(QList<QPointF>(g.ridge.begin(), g.ridge.end())));
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(kRing, g.ringWidth));
  painter.drawEllipse(g.ringA, g.ringRadius, g.ringRadius);
  painter.drawEllipse(g.ringB, g.ringRadius, g.ringRadius);
}

std::string Svg(const Geometry& g) {
  char buffer[2048];
  std::string points;
  // Points are written as whole numbers, for example "40,204 104,100 …". pop_back removes the
  // trailing space, so the ridge must have at least one point.
  for (const QPointF& p : g.ridge)
    points += std::to_string(static_cast<int>(p.x())) + "," + std::to_string(static_cast<int>(p.y())) + " ";
  points.pop_back();
  std::snprintf(
      buffer, sizeof buffer,
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" viewBox=\"0 0 256 256\">\n"
      "  <rect x=\"%g\" y=\"%g\" width=\"%g\" height=\"%g\" rx=\"%g\" fill=\"%s\" stroke=\"%s\" "
      "stroke-width=\"6\"/>\n"
      "  <polygon points=\"%s\" fill=\"%s\"/>\n"
      "  <g fill=\"none\" stroke=\"%s\" stroke-width=\"%g\">\n"
      "    <circle cx=\"%g\" cy=\"%g\" r=\"%g\"/>\n"
      "    <circle cx=\"%g\" cy=\"%g\" r=\"%g\"/>\n"
      "  </g>\n"
      "</svg>\n",
      g.tile.x() + 3, g.tile.y() + 3, g.tile.width() - 6, g.tile.height() - 6, g.tileRadius,
      kTile.name().toLatin1().constData(), kTileEdge.name().toLatin1().constData(), points.c_str(),
      kRidge.name().toLatin1().constData(), kRing.name().toLatin1().constData(), g.ringWidth,
      g.ringA.x(), g.ringA.y(), g.ringRadius, g.ringB.x(), g.ringB.y(), g.ringRadius);
  return buffer;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_icon <output folder>\n");
    return 2;
  }
  namespace fs = std::filesystem;
  const fs::path out = argv[1];
  const Geometry geometry;
  const fs::path scalable = out / "scalable" / "apps";
  fs::create_directories(scalable);
  std::ofstream(scalable / (std::string(kName) + ".svg")) << Svg(geometry);
  for (const int size : kSizes) {
    // A transparent fill keeps the corners outside the rounded tile see-through.
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.scale(size / kCanvas, size / kCanvas);
    Paint(painter, geometry);
    painter.end();
    const std::string folder = std::to_string(size) + "x" + std::to_string(size);
    const fs::path apps = out / folder / "apps";
    fs::create_directories(apps);
    const fs::path file = apps / (std::string(kName) + ".png");
    // The first size that cannot be saved ends the program with status 1, and the sizes written
    // before it remain.
    if (!image.save(QString::fromStdString(file.string()), "PNG")) {
      std::fprintf(stderr, "make_icon: cannot write %s\n", file.c_str());
      return 1;
    }
  }
  return 0;
}
