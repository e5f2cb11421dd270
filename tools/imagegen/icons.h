#pragma once

class QPainter;

// The icons. Each draws on a grid of 32 by 32 units (the `...24` ones on 24 by 24, `contribute`
// on 48 by 48), with a transparent background.
namespace Icons {

void about(QPainter &p);
void add(QPainter &p);
void cancel(QPainter &p);
void clearLeft(QPainter &p);
void clearTop(QPainter &p);
void contribute(QPainter &p);
void debug(QPainter &p);
void dockClose(QPainter &p);
void dockConfig(QPainter &p);
void dockExplorer(QPainter &p);
void dockLog(QPainter &p);
void donate(QPainter &p);
void folder(QPainter &p);
void folder24(QPainter &p);
void forward(QPainter &p);
void gear(QPainter &p);
void general(QPainter &p);
void glass(QPainter &p);
void glass24(QPainter &p);
void info(QPainter &p);
void infoFaqs(QPainter &p);
void infoHome(QPainter &p);
void infoMail(QPainter &p);
void itemDown(QPainter &p);
void itemRemove(QPainter &p);
void itemUp(QPainter &p);
void languages(QPainter &p);
void pause(QPainter &p);
void plugins(QPainter &p);
void refresh(QPainter &p);
void regexp(QPainter &p);
void remove(QPainter &p);
void save(QPainter &p);
void sizeGrip(QPainter &p); // 16 by 16
void start(QPainter &p);
void stop(QPainter &p);
void submit(QPainter &p);
void versionCheck(QPainter &p);
void versionSkip(QPainter &p);
void rules(QPainter &p); // 24 by 24

} // namespace Icons
