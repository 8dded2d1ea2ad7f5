<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>Logging</name>
    <message numerus="yes">
        <source>%1: %n record(s) of zero bytes only hold no data; they are left out</source>
        <translation>
            <numerusform>%1: %n record of zero bytes only holds no data; it is left out</numerusform>
            <numerusform>%1: %n records of zero bytes only hold no data; they are left out</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>tervalis::FileDialog</name>
    <message numerus="yes">
        <source>%n byte(s)</source>
        <translation>
            <numerusform>%n byte</numerusform>
            <numerusform>%n bytes</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>tervalis::PellixManagerDialog</name>
    <message numerus="yes">
        <source>%1 held %n record(s) of zero bytes only: their data was lost before this upload, and they are not written back</source>
        <translation>
            <numerusform>%1 held %n record of zero bytes only: its data was lost before this upload, and it is not written back</numerusform>
            <numerusform>%1 held %n records of zero bytes only: their data was lost before this upload, and they are not written back</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 holds %n record(s) of zero bytes only: their data is lost, and no measurement is taken up from them</source>
        <translation>
            <numerusform>%1 holds %n record of zero bytes only: its data is lost, and no measurement is taken up from it</numerusform>
            <numerusform>%1 holds %n records of zero bytes only: their data is lost, and no measurement is taken up from them</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 and %n more</source>
        <translation>
            <numerusform>%1 and %n more</numerusform>
            <numerusform>%1 and %n more</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n measurement(s) stored before the failure were saved</source>
        <translation>
            <numerusform>%n measurement stored before the failure was saved</numerusform>
            <numerusform>%n measurements stored before the failure were saved</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n measurement(s) in databases made on the collector</source>
        <translation>
            <numerusform>%n measurement in databases made on the collector</numerusform>
            <numerusform>%n measurements in databases made on the collector</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n free measurement(s), under no capture specification</source>
        <translation>
            <numerusform>%n free measurement, under no capture specification</numerusform>
            <numerusform>%n free measurements, under no capture specification</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n measurement(s) under a unit, point or capture specification that cannot be read</source>
        <translation>
            <numerusform>%n measurement under a unit, point or capture specification that cannot be read</numerusform>
            <numerusform>%n measurements under a unit, point or capture specification that cannot be read</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n measurement(s) under a capture specification that a stopped upload left below nothing: they stay on the collector, and a download after an upload of their database stores them</source>
        <translation>
            <numerusform>%n measurement under a capture specification that a stopped upload left below nothing: it stays on the collector, and a download after an upload of its database stores it</numerusform>
            <numerusform>%n measurements under a capture specification that a stopped upload left below nothing: they stay on the collector, and a download after an upload of their database stores them</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n measurement(s) under a unit, point or capture specification that the collector does not hold</source>
        <translation>
            <numerusform>%n measurement under a unit, point or capture specification that the collector does not hold</numerusform>
            <numerusform>%n measurements under a unit, point or capture specification that the collector does not hold</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n measurement(s) not downloaded: the project could not be saved</source>
        <translation>
            <numerusform>%n measurement not downloaded: the project could not be saved</numerusform>
            <numerusform>%n measurements not downloaded: the project could not be saved</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n measurement(s) not downloaded: the download stopped before them</source>
        <translation>
            <numerusform>%n measurement not downloaded: the download stopped before it</numerusform>
            <numerusform>%n measurements not downloaded: the download stopped before them</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n capture specification(s) of the database %1 locked: the collector holds them</source>
        <translation>
            <numerusform>%n capture specification of the database %1 locked: the collector holds it</numerusform>
            <numerusform>%n capture specifications of the database %1 locked: the collector holds them</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n unit(s)</source>
        <translation>
            <numerusform>%n unit</numerusform>
            <numerusform>%n units</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n point(s)</source>
        <translation>
            <numerusform>%n point</numerusform>
            <numerusform>%n points</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n capture specification(s)</source>
        <translation>
            <numerusform>%n capture specification</numerusform>
            <numerusform>%n capture specifications</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n diagram(s)</source>
        <translation>
            <numerusform>%n diagram</numerusform>
            <numerusform>%n diagrams</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n route(s)</source>
        <translation>
            <numerusform>%n route</numerusform>
            <numerusform>%n routes</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>its records stay on the collector as the stop left them, %n of them below nothing, where an upload of it takes them up</source>
        <translation>
            <numerusform>its records stay on the collector as the stop left them, %n of them below nothing, where an upload of it takes them up</numerusform>
            <numerusform>its records stay on the collector as the stop left them, %n of them below nothing, where an upload of it takes them up</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>The download kept in the project every measurement it could reach, but %n measurement(s) stand below records the stopped upload left part new: they stay on the collector, and a download after an upload of their database stores them.</source>
        <translation>
            <numerusform>The download kept in the project every measurement it could reach, but %n measurement stands below records the stopped upload left part new: it stays on the collector, and a download after an upload of its database stores it.</numerusform>
            <numerusform>The download kept in the project every measurement it could reach, but %n measurements stand below records the stopped upload left part new: they stay on the collector, and a download after an upload of their database stores them.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n measurement(s) in the project file with the whole download or not at all: its save failed and could not be taken back</source>
        <translation>
            <numerusform>%n measurement in the project file with the whole download or not at all: its save failed and could not be taken back</numerusform>
            <numerusform>%n measurements in the project file with the whole download or not at all: its save failed and could not be taken back</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n measurement(s) in databases that this project does not hold</source>
        <translation>
            <numerusform>%n measurement in databases that this project does not hold</numerusform>
            <numerusform>%n measurements in databases that this project does not hold</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n measurement(s) under a unit, point or capture specification that the project lacks</source>
        <translation>
            <numerusform>%n measurement under a unit, point or capture specification that the project lacks</numerusform>
            <numerusform>%n measurements under a unit, point or capture specification that the project lacks</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>tervalis::SavedSetTabContent</name>
    <message numerus="yes">
        <source>%n curve(s) of the set were left out: their data no longer exists.</source>
        <translation>
            <numerusform>%n curve of the set was left out: its data no longer exists.</numerusform>
            <numerusform>%n curves of the set were left out: their data no longer exists.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n measurement(s) of the set were left out: they no longer exist.</source>
        <translation>
            <numerusform>%n measurement of the set was left out: it no longer exists.</numerusform>
            <numerusform>%n measurements of the set were left out: they no longer exist.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n dropped measurement(s) no longer exist and were not added.</source>
        <translation>
            <numerusform>%n dropped measurement no longer exists and was not added.</numerusform>
            <numerusform>%n dropped measurements no longer exist and were not added.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>tervalis::pellix::CollectorFiles</name>
    <message numerus="yes">
        <source>%1 holds %n record(s) of zero bytes only: their data are lost, and no measurement is taken from them</source>
        <translation>
            <numerusform>%1 holds %n record of zero bytes only: its data is lost, and no measurement is taken from it</numerusform>
            <numerusform>%1 holds %n records of zero bytes only: their data are lost, and no measurement is taken from them</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 holds %n record(s) of zero bytes only: their data are lost</source>
        <translation>
            <numerusform>%1 holds %n record of zero bytes only: its data is lost</numerusform>
            <numerusform>%1 holds %n records of zero bytes only: their data are lost</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>The upload to %1 had put its %n files in place: its list of files, left on the collector, is removed</source>
        <translation>
            <numerusform>The upload to %1 had put its %n file in place: its list of files, left on the collector, is removed</numerusform>
            <numerusform>The upload to %1 had put its %n files in place: its list of files, left on the collector, is removed</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>The upload stopped on %1 was finished: its %n files are in place</source>
        <translation>
            <numerusform>The upload stopped on %1 was finished: its %n file is in place</numerusform>
            <numerusform>The upload stopped on %1 was finished: its %n files are in place</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n measurements that the collector wrote since into %1 stand under a unit, point or capture specification that it does not hold: they are kept as it wrote them, and no download takes them</source>
        <translation>
            <numerusform>%n measurement that the collector wrote since into %1 stands under a unit, point or capture specification that it does not hold: it is kept as it wrote it, and no download takes it</numerusform>
            <numerusform>%n measurements that the collector wrote since into %1 stand under a unit, point or capture specification that it does not hold: they are kept as it wrote them, and no download takes them</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>The database %1, whose upload stopped, stays on the collector as the stop left it, %n of its records below nothing: upload %1 before using the collector</source>
        <translation>
            <numerusform>The database %1, whose upload stopped, stays on the collector as the stop left it, %n of its records below nothing: upload %1 before using the collector</numerusform>
            <numerusform>The database %1, whose upload stopped, stays on the collector as the stop left it, %n of its records below nothing: upload %1 before using the collector</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>The database with the id %1, whose upload stopped, stays on the collector as the stop left it, %n of its records below nothing: upload it again from the project that made it before using the collector</source>
        <translation>
            <numerusform>The database with the id %1, whose upload stopped, stays on the collector as the stop left it, %n of its records below nothing: upload it again from the project that made it before using the collector</numerusform>
            <numerusform>The database with the id %1, whose upload stopped, stays on the collector as the stop left it, %n of its records below nothing: upload it again from the project that made it before using the collector</numerusform>
        </translation>
    </message>
</context>
</TS>
