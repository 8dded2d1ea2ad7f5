<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
<context>
    <name>plotkit::ExportDialog</name>
    <message>
        <source>Export</source>
        <translation>Экспорт</translation>
    </message>
    <message>
        <source>PNG Image</source>
        <translation>Изображение PNG</translation>
    </message>
    <message>
        <source>SVG Image</source>
        <translation>Изображение SVG</translation>
    </message>
    <message>
        <source>Format</source>
        <translation>Формат</translation>
    </message>
    <message>
        <source>Width</source>
        <translation>Ширина</translation>
    </message>
    <message>
        <source>Height</source>
        <translation>Высота</translation>
    </message>
    <message>
        <source>Export...</source>
        <translation>Экспортировать...</translation>
    </message>
    <message>
        <source>Item to export</source>
        <translation>Что экспортировать</translation>
    </message>
    <message>
        <source>Entire Scene</source>
        <translation>Вся сцена</translation>
    </message>
    <message>
        <source>Plot %1</source>
        <translation>График %1</translation>
    </message>
    <message>
        <source>PNG Image (*.png)</source>
        <translation>Изображение PNG (*.png)</translation>
    </message>
    <message>
        <source>SVG Image (*.svg)</source>
        <translation>Изображение SVG (*.svg)</translation>
    </message>
    <message>
        <source>Could not write the file %1.</source>
        <translation>Не удалось записать файл %1.</translation>
    </message>
</context>
</TS>
