<?xml version="1.0" encoding="UTF-8"?>
<tileset version="1.10" tiledversion="1.10.2" name="pieces" tilewidth="62" tileheight="74" tilecount="3" columns="3">
 <image source="pieces.png" width="186" height="74"/>
 <tile id="0"><properties><property name="type" type="int" value="5"/></properties></tile>
 <tile id="2"><properties><property name="type" type="int" value="9"/><property name="weight" type="float" value="0.5"/></properties></tile>
</tileset>
